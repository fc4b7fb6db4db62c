// Closes the top window from an on-screen button (bind the button's click to OnClickButton).
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class BackButton : public engine::Behaviour {
 public:
  void OnClickButton();
};

}  // namespace game

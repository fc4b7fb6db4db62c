// Closes the top window from an on-screen button (bind the button's click to OnClickButton).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Registry;
}

namespace game {

class BackButton : public engine::Behaviour {
 public:
  static void Register(engine::Registry& registry);

  void OnClickButton();
};

}  // namespace game

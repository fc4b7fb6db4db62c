// Starts a share from the game-over window's share control (bind its click to OnClickButton).
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ShareScreenshotButton : public engine::Behaviour {
 public:
  void OnClickButton();
};

}  // namespace game

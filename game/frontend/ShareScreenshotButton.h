// Starts a share from the game-over window's share control (bind its click to OnClickButton).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ShareScreenshotButton : public engine::Behaviour {
 public:
  static void Register(engine::Registry& registry);

  void OnClickButton();
};

}  // namespace game

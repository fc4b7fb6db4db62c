// Opens the pause window when the game loses the desktop window's focus (or goes to the
// background) while playing, so a player who switches away comes back to a paused game. Getting
// the focus back leaves the window open. Lives beside the menu controller.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class PauseOnFocusLoss : public engine::Behaviour {
 public:
  void OnApplicationPause(bool paused) override;
};

}  // namespace game

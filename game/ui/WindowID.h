// One identifier per window class; the menu controller finds the scene's windows by it.
#pragma once

#include <cstdint>

namespace game {

enum class WindowID : std::int32_t {
  None = 0,  // also what a window class without its own identifier answers
  QuitGamePopup = 1,
  PausePopup = 2,
  ConfigPopup = 3,
  GameOverPopup = 4,
  CreditsPopup = 5
};

}  // namespace game

// The interface objects the autopilot presses and reads, by hierarchy path, as a script's
// `pointer click "..."` names them. The defaults are the game's own; a JSON file of the same keys
// (--autopilot-controls) replaces any of them.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class World;
}

namespace app {

// True when the control at `path` is on screen and takes clicks now (its button interactable).
bool ControlUsable(engine::World& world, const std::string& path);

struct AutopilotControls {
  std::string start = "MainMenu/Canvas/Menu/Play";
  std::string retry = "GameOverPopup/Window/Panel/Retry";
  std::string exit = "GameOverPopup/Window/Panel/Exit";
  std::string quitYes = "QuitGamePopup/Window/Panel/Yes";  // answered after the back key
  std::string cooldown = "Hud/AttackButton/Cooldown";      // fill 1: the attack is ready

  // A few paths take a few hundred bytes; anything above this is refused rather than read.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;
  // Reads `path` over the defaults; std::runtime_error naming the file and the key when the file
  // cannot be read (missing, not a regular file, above kMaxFileBytes), is not a JSON object, or
  // holds an unknown key or a value that is not a text.
  static AutopilotControls Load(const std::string& path);
};

}  // namespace app

// The interface objects the autopilot presses and reads, by hierarchy path, as a script's
// `pointer click "..."` names them. The defaults are the game's own; a JSON file of the same keys
// (--autopilot-controls) replaces any of them.
#pragma once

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

  // Reads `file` over the defaults; std::runtime_error naming the file and the key when the file
  // cannot be read, is not a JSON object, or holds an unknown key or a value that is not a text.
  static AutopilotControls Load(const std::string& file);
};

}  // namespace app

// The headless demo a newcomer gets without a display: the bot plays two runs from the splash,
// and a screenshot of each screen it passes (the splash, the menu and each game-over window once
// they take clicks, a moment of each run) goes into one folder. At the end, a few lines say what
// happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot/AutopilotControls.h"

namespace engine {
class World;
}

namespace app {

class DemoTour {
 public:
  // `controls`: the bot's, whose menus are pictured once they take clicks.
  DemoTour(std::filesystem::path folder, AutopilotControls controls);

  // After each step: takes the screenshots that are due.
  void Watch(engine::World& world);
  // The lines printed when the run has ended: runs, scores, best score, where the pictures are.
  std::string Report() const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  void ShotIn(std::int64_t frames, std::string name);
  // A picture of the screen `after` frames once the control at `path` starts to take clicks.
  void WhenUsable(engine::World& world, const std::string& path, bool& usable, std::string name,
                  std::int64_t after);
  void Take(engine::World& world);

  std::filesystem::path folder_;
  AutopilotControls controls_;
  bool menuUsable_ = false;
  bool retryUsable_ = false;
  std::size_t scenesSeen_ = 0;
  std::int64_t dueFrame_ = -1;
  std::string dueName_;
  std::int64_t frame_ = 0;
  int taken_ = 0;
  std::vector<std::string> files_;
};

// A new folder for the demo's screenshots under the system's temporary folder.
std::filesystem::path MakeDemoFolder();

}  // namespace app

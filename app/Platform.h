// The platform the loop runs on.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

// The seam between the loop and the machine: headless (as fast as the CPU allows) or a window
// paced to the display.
class Platform {
 public:
  virtual ~Platform() = default;
  // Handles pending window events; true when the window was closed.
  virtual bool PumpEvents() = 0;
  // Fixed steps to run before the next display frame.
  virtual int StepsThisFrame() = 0;
};

// Null (with the reason printed) when the platform cannot start.
std::unique_ptr<Platform> MakePlatform(engine::World& world, const Options& options);

// Captures the screen at the end of the current frame to `file`; false when nothing draws.
bool TakeScreenshot(engine::World& world, const std::string& file);

}  // namespace app

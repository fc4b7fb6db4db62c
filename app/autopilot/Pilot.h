// The part of the autopilot that plays a run: given what is on screen, whether to hold the jump
// control and whether to attack this frame.
#pragma once

#include "app/autopilot/StreetView.h"

namespace app {

struct PilotCommand {
  bool holdJump = false;
  bool attack = false;
};

class Pilot {
 public:
  virtual ~Pilot() = default;
  // Called once a frame while the character is on screen.
  virtual PilotCommand Decide(const StreetView& view) = 0;
};

}  // namespace app

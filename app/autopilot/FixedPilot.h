// A player who does one thing the whole run, whatever is on screen: nothing at all, or holding
// jump. Measures what the street does to a player who does not look.
#pragma once

#include "app/autopilot/Pilot.h"

namespace app {

class FixedPilot : public Pilot {
 public:
  explicit FixedPilot(PilotCommand always) : always_(always) {}
  PilotCommand Decide(const StreetView&) override { return always_; }

 private:
  PilotCommand always_;
};

}  // namespace app

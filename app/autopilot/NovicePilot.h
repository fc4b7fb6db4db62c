// A first-time player: presses jump at random moments, for a random while, and never attacks.
#pragma once

#include <cstdint>
#include <random>

#include "app/autopilot/Pilot.h"

namespace app {

class NovicePilot : public Pilot {
 public:
  explicit NovicePilot(std::uint64_t seed) : random_(seed) {}
  PilotCommand Decide(const StreetView& view) override;

 private:
  std::mt19937_64 random_;  // its own, so the game's seeded stream stays as it would be
  int holdFrames_ = 0;
};

}  // namespace app

// A first-time player: presses jump at random moments, for a random while, and never attacks.
#pragma once

#include <cstdint>

#include "app/autopilot/Pilot.h"
#include "engine/core/Random.h"

namespace app {

class NovicePilot : public Pilot {
 public:
  explicit NovicePilot(std::uint64_t seed) : random_(seed) {}
  PilotCommand Decide(const StreetView& view) override;

 private:
  // Its own, so the game's seeded stream stays as it would be; it maps the bits to ranges itself,
  // so a seed plays the same with any standard library (the web build's included).
  engine::RandomSource random_;
  int holdFrames_ = 0;
};

}  // namespace app

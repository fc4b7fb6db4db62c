// A practised player: foresees, a second and a half ahead, where the character and each enemy on
// screen will be, and picks the latest safe moment to jump, or fires when the shot clears the way.
// How the character runs and jumps and how fast each enemy moves and when it sets off it takes from
// their components (StreetView); what it knows of the attack (how long it holds the character
// still, the shot's speed) is what a player learns by watching; the rest it reads from the screen
// each frame.
#pragma once

#include <limits>
#include <vector>

#include "app/autopilot/Pilot.h"

namespace app {

class SkilledPilot : public Pilot {
 public:
  PilotCommand Decide(const StreetView& view) override;

 private:
  static constexpr float kNever = std::numeric_limits<float>::infinity();

  struct Plan {
    int jumpAtFrame = -1;  // -1: stay on the ground
    bool attack = false;
  };
  // Seconds until the character would first be hurt (or fall) following `plan`; kNever when it
  // stays unhurt over the whole look-ahead.
  float FirstHit(const StreetView& view, Plan plan);

  struct Foreseen {
    engine::Bounds box;
    engine::Vector2 velocity;
    EnemyKind kind;
    EnemyMotion motion;
    bool gone;  // hit by the shot
  };
  std::vector<Foreseen> foreseen_;

  // Whether to spend the attack before it is needed: on a helicopter coming in low, a truck or
  // two bouncers together, or on anything while a helicopter is showing (it will come back low,
  // and is best jumped from the ground).
  static bool WorthAShot(const StreetView& view);
  PilotCommand Jump();
  bool jumping_ = false;  // the jump control is held for a jump
  bool leftGround_ = false;
  int jumpFrames_ = 0;
};

}  // namespace app

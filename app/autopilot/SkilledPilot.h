// A practised player: foresees, a second and a half ahead, where the character and each enemy on
// screen will be, and picks the latest safe moment to jump, or fires when the shot clears the way.
// What it knows of the character (run speed, jump, how long an attack holds it still) and of the
// enemies (a bouncer or truck starts driving at the character once it comes near) is what a player
// learns by watching; everything else it reads from the screen each frame.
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

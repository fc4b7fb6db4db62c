// A trigger zone that gives the ground a friction value (reported by the movers whose downward
// rays land on its collider) and pushes characters that stay inside it at every physics step.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class CharacterSurfaceModifier : public engine::Behaviour {
 public:
  float Friction = 0;  // a factor
  // x: horizontal speed added per physics step; y: a height in units, turned into the upward
  // speed that lifts a character that high against its gravity.
  engine::Vector2 AddedForce;  // units/s

  void OnTriggerStay2D(engine::Collider2D& other) override;

 private:
  bool warnedNoLift_ = false;
};

}  // namespace game

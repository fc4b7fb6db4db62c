// How the game's steering behaviours bring a mover's horizontal speed to a target: a linear step
// of (frame time × acceleration), clamped to 0..1, from the present speed towards the target.
#pragma once

#include "engine/core/Math.h"
#include "game/motion/CharacterController2D.h"

namespace game {

// Sets the stepped speed as the mover's horizontal force and returns it.
inline float SteerTowards(CharacterController2D& mover, float target, float acceleration,
                          float deltaTime) {
  const float v = engine::Mathf::Lerp(mover.Speed().x, target, deltaTime * acceleration);
  mover.SetHorizontalForce(v);
  return v;
}

}  // namespace game

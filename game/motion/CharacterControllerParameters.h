// The tunable movement constants of one CharacterController2D, set by designers per character.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/data/AnimationCurve.h"

namespace game {

struct CharacterControllerParameters {
  engine::Vector2 MaxVelocity{200, 200};  // units/s per axis, not applied on a moving platform
  float MaximumSlopeAngle = 45;           // degrees; a side hit steeper than this is a wall
  float Gravity = -15;                    // units/s²
  float SpeedAccelerationOnGround = 20;   // used by the behaviours that steer a mover
  float SpeedAccelerationInAir = 5;       // 1/s: the share of the speed change made per second
  bool Physics2DInteraction = true;
  float Physics2DPushForce = 2;  // units/s given to loose bodies the character walks into
  bool DrawRaycastsGizmos = true;
  // Horizontal speed factor on ground by signed slope angle (degrees); 1 everywhere by default.
  engine::AnimationCurve SlopeAngleSpeedFactor{{{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 1, 0, 0}}};
};

}  // namespace game

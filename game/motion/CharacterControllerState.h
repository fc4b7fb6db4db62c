// What a CharacterController2D touched during the current frame. The mover owns one, rewrites it
// every frame, and other behaviours only read it. Angles are degrees.
#pragma once

#include <string>

namespace game {

class CharacterControllerState {
 public:
  virtual ~CharacterControllerState() = default;

  bool IsCollidingRight = false;
  bool IsCollidingLeft = false;
  bool IsCollidingAbove = false;
  bool IsCollidingBelow = false;
  bool IsOnBorder = false;  // at most half of the downward rays found ground
  bool IsCrouched = false;
  bool IsCompletelyCrouched = false;
  float RightSlopeAngle = 0;         // degrees
  float LeftSlopeAngle = 0;          // degrees
  float LateralRightSlopeAngle = 0;  // degrees
  float LateralLeftSlopeAngle = 0;   // degrees
  float BelowSlopeAngle = 0;         // degrees
  bool SlopeAngleOK = false;
  bool OnAMovingPlatform = false;
  bool OnAOneSidePlatform = false;
  bool IsFalling = false;
  bool WasGroundedLastFrame = false;
  bool WasTouchingTheCeilingLastFrame = false;
  bool JustGotGrounded = false;
  bool UsingConstantMovement = false;

  bool IsGrounded() const { return IsCollidingBelow; }
  bool HasCollisions() const {
    return IsCollidingRight || IsCollidingLeft || IsCollidingAbove || IsCollidingBelow;
  }

  // Clears the facts the side and upward rays own; the downward rays and the platform handling
  // rewrite theirs later in the same frame, so those are left alone.
  virtual void Reset();

  // For diagnostics: "(controller: r:false l:false a:false b:true down-slope:0 up-slope:0 angle:
  // 0". The angle shown is BelowSlopeAngle.
  std::string ToString() const;
};

}  // namespace game

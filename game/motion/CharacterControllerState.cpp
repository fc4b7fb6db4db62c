/*
 * Clears contact facts before a frame's rays run and formats some of them as text for diagnostics.
 */
#include "game/motion/CharacterControllerState.h"

#include <fmt/format.h>

namespace game {

void CharacterControllerState::Reset() {
  JustGotGrounded = false;
  SlopeAngleOK = false;
  IsCollidingAbove = false;
  IsCollidingRight = false;
  IsCollidingLeft = false;
  // Only a starting value: CastRaysBelow overwrites it from the planned displacement and the
  // ground it finds.
  IsFalling = true;
  RightSlopeAngle = 0;
  LeftSlopeAngle = 0;
  LateralRightSlopeAngle = 0;
  LateralLeftSlopeAngle = 0;
}

std::string CharacterControllerState::ToString() const {
  return fmt::format("(controller: r:{} l:{} a:{} b:{} down-slope:{} up-slope:{} angle: {}",
                     IsCollidingRight, IsCollidingLeft, IsCollidingAbove, IsCollidingBelow,
                     LateralLeftSlopeAngle, LateralRightSlopeAngle, BelowSlopeAngle);
}

}  // namespace game

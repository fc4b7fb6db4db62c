/*
 * Pins down the mover's per-frame contact record and the layer test, using plain values without a
 * world. One state with every fact set shows which ones Reset clears and which it leaves for later
 * steps of the same frame.
 */
#include <gtest/gtest.h>

#include "game/motion/CharacterControllerState.h"
#include "game/motion/LayerMaskUtils.h"

namespace game {
namespace {

// Each field gets the opposite of what Reset would write, so a cleared field can be told from a
// kept one. That is why IsFalling alone is false: Reset sets it to true.
CharacterControllerState Everything() {
  CharacterControllerState s;
  s.IsCollidingRight = s.IsCollidingLeft = s.IsCollidingAbove = s.IsCollidingBelow = true;
  s.IsOnBorder = s.IsCrouched = s.IsCompletelyCrouched = true;
  s.RightSlopeAngle = s.LeftSlopeAngle = s.LateralRightSlopeAngle = s.LateralLeftSlopeAngle = 30;
  s.BelowSlopeAngle = 30;
  s.SlopeAngleOK = s.OnAMovingPlatform = s.OnAOneSidePlatform = true;
  s.IsFalling = false;
  s.WasGroundedLastFrame = s.WasTouchingTheCeilingLastFrame = s.JustGotGrounded =
      s.UsingConstantMovement = true;
  return s;
}

TEST(CharacterControllerStateTest, ResetClearsTheSideAndCeilingFactsAndKeepsTheGround) {
  CharacterControllerState s = Everything();
  s.Reset();
  EXPECT_FALSE(s.JustGotGrounded);
  EXPECT_FALSE(s.SlopeAngleOK);
  EXPECT_FALSE(s.IsCollidingAbove);
  EXPECT_FALSE(s.IsCollidingRight);
  EXPECT_FALSE(s.IsCollidingLeft);
  EXPECT_TRUE(s.IsFalling);
  EXPECT_EQ(s.RightSlopeAngle, 0);
  EXPECT_EQ(s.LeftSlopeAngle, 0);
  EXPECT_EQ(s.LateralRightSlopeAngle, 0);
  EXPECT_EQ(s.LateralLeftSlopeAngle, 0);
  // Left for the downward rays and the platform handling of the same frame.
  EXPECT_TRUE(s.IsGrounded());
  EXPECT_TRUE(s.IsOnBorder);
  EXPECT_EQ(s.BelowSlopeAngle, 30);
  EXPECT_TRUE(s.OnAMovingPlatform && s.OnAOneSidePlatform && s.WasGroundedLastFrame &&
              s.WasTouchingTheCeilingLastFrame && s.IsCrouched && s.IsCompletelyCrouched &&
              s.UsingConstantMovement);
}

TEST(CharacterControllerStateTest, AnyOfTheFourContactsCountsAsACollision) {
  using Flag = bool CharacterControllerState::*;
  for (Flag flag :
       {&CharacterControllerState::IsCollidingRight, &CharacterControllerState::IsCollidingLeft,
        &CharacterControllerState::IsCollidingAbove, &CharacterControllerState::IsCollidingBelow}) {
    // A fresh state for each flag, so that one contact alone has to make HasCollisions true.
    CharacterControllerState s;
    EXPECT_FALSE(s.HasCollisions());
    s.*flag = true;
    EXPECT_TRUE(s.HasCollisions());
  }
  CharacterControllerState s;
  s.IsCollidingBelow = true;
  // The only non-zero angle, so the text shows where it lands: the left lateral angle is printed
  // as down-slope.
  s.LateralLeftSlopeAngle = 12.5f;
  EXPECT_EQ(s.ToString(),
            "(controller: r:false l:false a:false b:true down-slope:12.5 up-slope:0 angle: 0");
}

TEST(LayerMaskUtilsTest, ComparesTheLayerModulo32) {
  // Bits 3 and 31 are set. Layer 35 wraps to 3 and -1 wraps to 31, so both match, while 4 stays
  // clear. Without the wrap, shifting a 32-bit value by 35 or -1 would be undefined.
  const engine::LayerMask mask{(1u << 3) | (1u << 31)};
  EXPECT_TRUE(LayerMaskUtils::CompareToInt(mask, 3));
  EXPECT_TRUE(LayerMaskUtils::CompareToInt(mask, 35));
  EXPECT_TRUE(LayerMaskUtils::CompareToInt(mask, -1));
  EXPECT_FALSE(LayerMaskUtils::CompareToInt(mask, 4));
}

}  // namespace
}  // namespace game

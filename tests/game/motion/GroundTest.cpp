#include <gtest/gtest.h>

#include "MoverFixture.h"

namespace motion_test {
namespace {

class GroundTest : public MoverTest {};

TEST_F(GroundTest, LandsOnceAndThenStandsStillWithoutGatheringGravity) {
  auto& hero = Hero({4, 0.3f});
  int landings = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    landings += hero.State().JustGotGrounded;
  }
  EXPECT_EQ(landings, 1);
  EXPECT_TRUE(hero.State().IsCollidingBelow);
  EXPECT_FALSE(hero.State().IsFalling);
  EXPECT_NEAR(hero.BottomPosition().y, 0, 1e-5f);
  EXPECT_EQ(hero.Speed(), Vector2());
  EXPECT_EQ(hero.StandingOn().get(), street.floor);
  EXPECT_EQ(hero.Friction(), 0);
}

TEST_F(GroundTest, BorderWhileAtMostHalfOfTheDownwardRaysFindGround) {
  // The floor ends at x = 40; the box is 1 wide and its 8 rays are 1/7 apart.
  struct Case {
    float x;
    bool border, below;
  } cases[] = {{39.0f, false, true},
               {39.6f, false, true},
               {40.0f, true, true},
               {40.45f, true, true},
               {40.6f, true, false}};
  auto& hero = Hero({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    hero.transform().SetPosition({c.x, 0.5f});
    hero.SetForce({0, 0});
    Step();
    EXPECT_EQ(hero.State().IsOnBorder, c.border);
    EXPECT_EQ(hero.State().IsCollidingBelow, c.below);
  }
}

TEST_F(GroundTest, AJumpLeavesTheGroundInItsFirstFrame) {
  auto& hero = Hero({4, 0});
  Step(3);
  ASSERT_TRUE(hero.State().IsGrounded());
  hero.SetVerticalForce(5);
  Step();
  EXPECT_FALSE(hero.State().IsCollidingBelow);
  EXPECT_FALSE(hero.State().IsFalling);
  EXPECT_NEAR(hero.BottomPosition().y, (5 - 15 * kDt) * kDt, 1e-5f);
}

TEST_F(GroundTest, RisesThroughAOneWayPlatformAndLandsOnItFallingBack) {
  auto& hero = Hero({0, 0});
  Step(3);
  hero.SetVerticalForce(10);
  bool bumped = false;
  for (int i = 0; i < 120; ++i) {
    Step();
    bumped = bumped || hero.State().IsCollidingAbove;
  }
  EXPECT_FALSE(bumped);
  EXPECT_TRUE(hero.State().IsGrounded());
  EXPECT_TRUE(hero.State().OnAOneSidePlatform);
  EXPECT_EQ(hero.StandingOn().get(), street.oneWay);
  EXPECT_NEAR(hero.BottomPosition().y, 2.5f, 1e-4f);
}

TEST_F(GroundTest, StopsUnderACeilingWithoutSnappingToIt) {
  auto& hero = Hero({26, 0});
  Step(3);
  hero.SetVerticalForce(10);
  float highestTop = 0;
  bool bumped = false;
  for (int i = 0; i < 40; ++i) {
    Step();
    highestTop = std::max(highestTop, hero.BottomPosition().y + 1);
    if (hero.State().IsCollidingAbove && !bumped) {
      bumped = true;
      EXPECT_LE(hero.Speed().y, 0);
    }
  }
  EXPECT_TRUE(bumped);
  EXPECT_LE(highestTop, 2.0f + 10 * kDt);
  EXPECT_TRUE(hero.State().IsGrounded());
}

TEST_F(GroundTest, WalksUpAGentleSlope) {
  auto& hero = Hero({-10, 0});
  Step(3);
  Walk(hero, -3, 90);  // 4.5 units to the left: 2.5 of them on the slope
  EXPECT_GT(hero.BottomPosition().y, 1.0f);
  EXPECT_TRUE(hero.State().IsCollidingBelow || hero.State().WasGroundedLastFrame);
  EXPECT_FALSE(hero.State().IsCollidingLeft);  // 30 degrees is no wall
  EXPECT_NEAR(hero.State().LateralLeftSlopeAngle, 30, 0.1f);
  EXPECT_NEAR(hero.State().LeftSlopeAngle, 60, 0.1f);
  EXPECT_EQ(hero.State().LateralRightSlopeAngle, 0);
  EXPECT_NEAR(hero.State().BelowSlopeAngle, 30, 0.1f);
}

}  // namespace
}  // namespace motion_test

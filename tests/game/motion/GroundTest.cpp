#include <algorithm>
#include <cmath>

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
  // Airborne, the upward rays reach only the displacement times the step beyond the head, so the
  // seventh frame still rises freely into the ceiling (bottom y 2): the head is then at
  // 1 + (10·7 − 0.25·(1 + … + 7)) / 60 = 2.05. The eighth frame's rays start below the ceiling and
  // see it: the rise stops there, and the head is not pulled back to the ceiling.
  float highestTop = 0, topAtBump = 0;
  bool bumped = false;
  for (int i = 0; i < 40; ++i) {
    Step();
    const float top = hero.BottomPosition().y + 1;
    highestTop = std::max(highestTop, top);
    if (hero.State().IsCollidingAbove && !bumped) {
      bumped = true;
      topAtBump = top;
      EXPECT_EQ(hero.Speed().y, 0);
    }
  }
  EXPECT_TRUE(bumped);
  EXPECT_NEAR(highestTop, 2.05f, 1e-4f);
  EXPECT_NEAR(topAtBump, 2.05f, 1e-4f);
  EXPECT_TRUE(hero.State().IsGrounded());
}

TEST_F(GroundTest, OnlyOnTheGroundDoTheUpwardRaysReachTheRayOffsetAboveTheHead) {
  const struct {
    const char* name;
    float feet, gap;  // from the head to the ceiling
    bool above;
  } cases[] = {
      {"standing, close", 0, 0.04f, true},
      {"standing, beyond the offset", 0, 0.06f, false},
      {"rising slowly, close", 1, 0.04f, false},  // its rays reach 0.01 · 1/60 beyond the head
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& low = Block(*world, "low", {32, c.feet + 1.5f + c.gap}, {2, 1}, kGround);
    auto& hero = Hero({32, c.feet});
    if (c.feet > 0) {
      hero.GravityActive(false);
      hero.SetVerticalForce(0.6f);
      Step();
    } else {
      Step(3);
      ASSERT_TRUE(hero.State().IsGrounded());
    }
    EXPECT_EQ(hero.State().IsCollidingAbove, c.above);
    world->Destroy(hero.gameObject());
    world->Destroy(low);
    Step();
  }
}

TEST_F(GroundTest, WalksUpAGentleSlope) {
  auto& hero = Hero({-10, 0});
  Step(3);
  int airborne = 0;
  for (int i = 0; i < 90; ++i) {  // 4.5 units to the left: 2.5 of them on the slope
    Walk(hero, -3, 1);
    airborne += !hero.State().IsCollidingBelow;
  }
  EXPECT_EQ(airborne, 0);
  // The box's uphill corner stands on the slope, 3 units from its foot.
  EXPECT_NEAR(hero.BottomPosition().y, 3 * std::tan(30 * engine::Mathf::Deg2Rad), 1e-3f);
  EXPECT_FALSE(hero.State().IsCollidingLeft);  // 30 degrees is no wall
  EXPECT_NEAR(hero.State().LateralLeftSlopeAngle, 30, 0.1f);
  EXPECT_NEAR(hero.State().LeftSlopeAngle, 60, 0.1f);
  EXPECT_EQ(hero.State().LateralRightSlopeAngle, 0);
  EXPECT_NEAR(hero.State().BelowSlopeAngle, 30, 0.1f);
}

TEST_F(GroundTest, SpeedingUpDownAGentleSlopeStaysOnIt) {
  // The downward rays reach the feet plus the frame's expected fall. Running faster downhill than
  // in the frame before would outrun that and leave the slope; the slope behind pulls it down.
  engine::GameObject& mirrored = world->CreateGameObject("mirrored slope");
  mirrored.SetLayer(kGround);
  mirrored.AddComponent<engine::EdgeCollider2D>().SetPoints({{30, 0}, {36, 3.4641016f}});
  const struct {
    const char* name;
    float startX, direction;
  } cases[] = {{"to the right", -16, 1}, {"to the left", 34, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& hero = Hero({c.startX, 3});  // dropped above the slope, 4.5 units up it
    bool landed = false;
    int airborne = 0;
    for (int i = 0; i < 50; ++i) {  // 2.5 units downhill
      Walk(hero, c.direction * (i < 30 ? 1 : 6), 1);
      landed = landed || hero.State().IsCollidingBelow;
      airborne += landed && !hero.State().IsCollidingBelow;
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(airborne, 0);
    // The uphill corner, 2 units from the foot.
    EXPECT_NEAR(hero.BottomPosition().y, 2 * std::tan(30 * engine::Mathf::Deg2Rad), 1e-3f);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(GroundTest, AJumpCountsAsOneOnlyUntilItsForceHasFaded) {
  // A jump's upward force fades out over verticalForceTime; while it lasts, ground that rises
  // under the character does not hold it. Landed long after the jump, it walks up a slope.
  const struct {
    float verticalForceTime;
    bool heldBySlope;
  } cases[] = {{0.3f, true}, {60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verticalForceTime);
    auto& hero = Hero({-10, 0});
    hero.verticalForceTime = c.verticalForceTime;
    Step(3);
    hero.SetVerticalForce(3);
    Step(60);  // up, down, and standing again
    ASSERT_TRUE(hero.State().IsGrounded());
    int airborne = 0;
    for (int i = 0; i < 90; ++i) {
      Walk(hero, -3, 1);
      airborne += !hero.State().IsCollidingBelow;
    }
    EXPECT_EQ(airborne == 0, c.heldBySlope) << airborne << " frames in the air";
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(GroundTest, FindsAOneWayPlatformOnlyWhenItIsHalfTheBoxBelowTheRays) {
  // The one-way platform's top is at y 2.5; the downward rays start 0.05 above the box's centre.
  const struct {
    float feet;
    engine::GameObject* Street::*ground;
    float rest;
  } cases[] = {{2.5f, &Street::oneWay, 2.5f}, {2.3f, &Street::floor, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feet);
    auto& hero = Hero({0, c.feet});
    Step(90);
    EXPECT_EQ(hero.StandingOn().get(), street.*c.ground);
    EXPECT_NEAR(hero.BottomPosition().y, c.rest, 1e-4f);
    world->Destroy(hero.gameObject());
    Step();
  }
}

}  // namespace
}  // namespace motion_test

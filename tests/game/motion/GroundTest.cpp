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

TEST_F(GroundTest, FallingOnlyWhileGoingDownInTheAir) {
  auto& hero = Hero({4, 0});
  Step(3);
  hero.SetVerticalForce(5);
  int risingAndFalling = 0, descendingAndNotFalling = 0, airborneFrames = 0;
  for (int i = 0; i < 60; ++i) {
    const float y = hero.BottomPosition().y;
    Step();
    if (hero.State().IsCollidingBelow) {
      EXPECT_FALSE(hero.State().IsFalling) << "frame " << i;
      continue;
    }
    ++airborneFrames;
    const bool descending = hero.BottomPosition().y < y;
    risingAndFalling += !descending && hero.State().IsFalling;
    descendingAndNotFalling += descending && !hero.State().IsFalling;
  }
  EXPECT_GT(airborneFrames, 30);
  EXPECT_EQ(risingAndFalling, 0);
  EXPECT_EQ(descendingAndNotFalling, 0);
  EXPECT_TRUE(hero.State().IsGrounded());
}

TEST_F(GroundTest, WithUpwardGravityNoDownwardRayIsCastWhileRising) {
  // Gravity +15 lifts the character off the floor; the floor would snap it back if the downward
  // rays were cast.
  auto& hero = Hero({4, 0});
  hero.DefaultParameters.Gravity = 15;
  Step();
  EXPECT_NEAR(hero.BottomPosition().y, 15 * kDt * kDt, 1e-6f);
  EXPECT_FALSE(hero.State().IsFalling);
  Step();
  EXPECT_NEAR(hero.BottomPosition().y, 3 * 15 * kDt * kDt, 1e-6f);
}

TEST_F(GroundTest, StandsExactlyStillOnGroundAtAnyHeight) {
  // The snap onto the ground is rounded to nothing below 0.0001, so no speed creeps in.
  for (const float top : {0.3f, 1.7f, 12.34f, 101.1f}) {
    SCOPED_TRACE(top);
    auto& ground = Block(*world, "ground", {33, top - 0.5f}, {4, 1}, kGround);
    auto& hero = Hero({33, top});
    Step(3);
    const Vector3 where = Where(hero);
    Step(30);
    EXPECT_EQ(hero.Speed(), Vector2());
    EXPECT_EQ(Where(hero), where);
    EXPECT_TRUE(hero.State().IsGrounded());
    world->Destroy(hero.gameObject());
    world->Destroy(ground);
    Step();
  }
}

TEST_F(GroundTest, AJumpsForceMarksAJumpUntilItFadesBelowAHundredth) {
  // Walking up the slope, a weak jump's second frame still has the rising ground within the
  // downward rays' reach: while the jump's force lasts, the ground does not hold it. The force
  // fades over verticalForceTime, ends with its frame when that is 0, ends as soon as it is below
  // 0.01, and fades afresh for every jump. (A force too weak to move the character at all keeps it
  // within reach of flat ground too.)
  const struct {
    const char* name;
    float verticalForceTime, force;
    bool uphill;
    int jumps;
    bool airborneInSecondFrame;
  } cases[] = {
      {"fading over 0.3 s", 0.3f, 1, true, 1, true},
      {"no fade time", 0, 1, true, 1, false},
      {"a second jump fades afresh", 0.3f, 1, true, 2, true},
      {"below a hundredth after its first frame", 0.3f, 0.005f, false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& hero = Hero({-11.5f, 0});
    hero.verticalForceTime = c.verticalForceTime;
    hero.GravityActive(c.uphill);
    const float walk = c.uphill ? -3 : 0;
    Step(3);
    Walk(hero, walk, 30);  // onto the slope
    for (int jump = 0; jump < c.jumps; ++jump) {
      if (jump > 0) Walk(hero, 0, 90);  // landed, and the first force long spent
      ASSERT_TRUE(hero.State().IsGrounded());
      hero.SetVerticalForce(c.force);
      Walk(hero, walk, 1);
      EXPECT_FALSE(hero.State().IsCollidingBelow);
    }
    Walk(hero, walk, 1);
    EXPECT_EQ(!hero.State().IsCollidingBelow, c.airborneInSecondFrame);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(GroundTest, TheSlopeSpeedFactorIsReadAtTheSlopeSignedByTheWayTheCharacterGoes) {
  // Half speed up a 30 degree slope, full speed down it: the curve is read at +30 while the
  // character rises and at -30 while it descends.
  const struct {
    const char* name;
    float speed;
    float factor;
  } cases[] = {{"uphill", -3, 0.5f}, {"downhill", 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& hero = Hero({-15, 2.5f});
    hero.DefaultParameters.SlopeAngleSpeedFactor = engine::AnimationCurve{
        {{-90, 1, 0, 0}, {-30, 1, 0, 0}, {0, 1, 0, 0}, {30, 0.5f, 0, 0}, {90, 0.5f, 0, 0}}};
    Step(30);
    ASSERT_TRUE(hero.State().IsGrounded());
    Walk(hero, c.speed, 10);  // downhill, a few frames in the air before the slope holds it
    ASSERT_TRUE(hero.State().IsCollidingBelow);
    ASSERT_NEAR(hero.State().BelowSlopeAngle, 30, 0.1f);
    EXPECT_NEAR(hero.Speed().x, c.speed * c.factor, 1e-3f);
    world->Destroy(hero.gameObject());
    Step();
  }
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

TEST_F(GroundTest, TheUpwardRaysLookWhereTheCharacterIsGoing) {
  // A low ceiling begins 0.02 beyond the box's right side: only a character walking towards it
  // this frame has it overhead.
  const struct {
    const char* name;
    float speed;
    bool above;
  } cases[] = {
      {"standing", 0, false}, {"walking towards it", 3, true}, {"walking away", -3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& low = Block(*world, "low", {33.52f, 1.54f}, {2, 1}, kGround);
    auto& hero = Hero({32, 0});
    Step(3);
    Walk(hero, c.speed, 1);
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

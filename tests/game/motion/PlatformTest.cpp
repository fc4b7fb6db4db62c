#include <cmath>

#include <gtest/gtest.h>

#include "MoverFixture.h"
#include "engine/core/Time.h"

namespace motion_test {
namespace {

class PlatformTest : public MoverTest {
 protected:
  // A hero standing on the moving platform (top y 1.25), carried once the attach delay is over.
  game::CharacterController2D& Rider(Vector3 velocity) {
    street.platform->velocity = velocity;
    auto& hero = Hero({20, 1.25f});
    Step(20);
    return hero;
  }
  // A step 0.3 high over x 31..35, like a truck's roof close to the street; a moving platform
  // (standing still) or plain ground.
  engine::GameObject& LowStep(bool moving) {
    engine::GameObject& step =
        Block(*world, "step", {33, 0.15f}, {4, 0.3f}, moving ? kMoving : kGround);
    if (moving) step.AddComponent<TestPlatform>();
    return step;
  }
};

TEST_F(PlatformTest, ARiderIsCarriedAtThePlatformsSpeedEvenPastItsMaxVelocity) {
  const struct {
    const char* name;
    Vector3 velocity;
  } cases[] = {{"sideways", {2, 0, 0}}, {"up", {0, 1, 0}}, {"down", {0, -1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    street.platform->transform().SetPosition({20, 1});
    auto& hero = Rider(c.velocity);
    hero.DefaultParameters.MaxVelocity = {0.5f, 0.5f};
    ASSERT_TRUE(hero.State().OnAMovingPlatform);
    EXPECT_EQ(dynamic_cast<TestPlatform*>(hero.MovingSystem().get()), street.platform);
    const Vector3 start = Where(hero);
    Step(30);
    const Vector3 moved = Where(hero) - start;
    EXPECT_NEAR(moved.x, c.velocity.x * 0.5f, 1e-3f);
    EXPECT_NEAR(moved.y, c.velocity.y * 0.5f, 0.03f);
    EXPECT_TRUE(hero.State().IsGrounded());
    EXPECT_NEAR(hero.BottomPosition().y, street.platform->transform().position().y + 0.25f, 0.03f);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(PlatformTest, MaxVelocityLimitsTheSpeedOnlyOffAPlatform) {
  auto& rider = Rider({1, 0, 0});
  auto& walker = AddCharacter(*world, "walker", {4, 0});
  Step(3);
  for (auto* mover : {&rider, &walker}) mover->DefaultParameters.MaxVelocity = {0.5f, 0.5f};
  rider.SetHorizontalForce(3);
  walker.SetHorizontalForce(3);
  Step();
  EXPECT_NEAR(rider.Speed().x, 3, 1e-3f);
  EXPECT_FLOAT_EQ(walker.Speed().x, 0.5f);
}

TEST_F(PlatformTest, NothingMovesWhilePaused) {
  auto& hero = Rider({2, 0, 0});
  const Vector3 where = Where(hero);
  const Vector2 speed = hero.Speed();
  engine::Time::SetTimeScale(0);
  Step(10);
  EXPECT_EQ(Where(hero), where);
  EXPECT_EQ(hero.Speed(), speed);
}

TEST_F(PlatformTest, JumpingOrWalkingOffLeavesThePlatform) {
  auto& jumper = Rider({1, 0, 0});
  jumper.SetVerticalForce(6);
  EXPECT_FALSE(jumper.State().OnAMovingPlatform);
  EXPECT_EQ(jumper.MovingSystem(), nullptr);
  Step(8);  // lands back within the delay: not attached again yet
  EXPECT_EQ(jumper.MovingSystem(), nullptr);
  world->Destroy(jumper.gameObject());

  street.platform->transform().SetPosition({20, 1});
  auto& walker = Rider({0, 0, 0});
  ASSERT_TRUE(walker.State().OnAMovingPlatform);
  for (int i = 0; i < 120 && walker.State().IsCollidingBelow; ++i) Walk(walker, -3, 1);
  EXPECT_FALSE(walker.State().IsCollidingBelow);
  EXPECT_FALSE(walker.State().OnAMovingPlatform);
  EXPECT_EQ(walker.MovingSystem(), nullptr);
  EXPECT_LT(Where(walker).x, 18.5f);
}

TEST_F(PlatformTest, OnlyAnUpwardVerticalForceSetOrAddedLeavesThePlatform) {
  using Mover = game::CharacterController2D;
  const struct {
    const char* name;
    void (Mover::*force)(float);
    float y;
    bool leaves;
  } cases[] = {
      {"set upward", &Mover::SetVerticalForce, 6, true},
      {"added upward", &Mover::AddVerticalForce, 6, true},
      {"set to 0", &Mover::SetVerticalForce, 0, false},
      {"added 0", &Mover::AddVerticalForce, 0, false},
      {"set downward", &Mover::SetVerticalForce, -2, false},
      {"added downward", &Mover::AddVerticalForce, -2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    street.platform->transform().SetPosition({20, 1});
    auto& hero = Rider({0, 0, 0});
    ASSERT_TRUE(hero.State().OnAMovingPlatform);
    (hero.*c.force)(c.y);
    EXPECT_EQ(hero.State().OnAMovingPlatform, !c.leaves);
    EXPECT_EQ(hero.MovingSystem() == nullptr, c.leaves);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(PlatformTest, OnAMovingPlatformTheDownwardRaysReachTwiceAsFar) {
  // They reach 0.55 below the feet instead of 0.05: the step down from a roof 0.3 high is taken
  // without leaving the ground, where the same step of plain ground is a short fall.
  const struct {
    const char* name;
    bool moving;
    bool fell;
  } cases[] = {{"moving platform", true, false}, {"plain ground", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& step = LowStep(c.moving);
    auto& hero = Hero({34, 0.3f});
    Step(20);
    ASSERT_EQ(hero.State().OnAMovingPlatform, c.moving);
    int airborne = 0;
    for (int i = 0; i < 60; ++i) {  // 3 units to the right, off the step at x 35
      Walk(hero, 3, 1);
      airborne += !hero.State().IsCollidingBelow;
    }
    EXPECT_EQ(airborne > 0, c.fell) << airborne << " frames in the air";
    EXPECT_EQ(hero.StandingOn().get(), street.floor);
    world->Destroy(hero.gameObject());
    world->Destroy(step);
    Step();
  }
}

TEST_F(PlatformTest, SteppingDownFromAMovingPlatformOntoTheStreetLeavesIt) {
  LowStep(true);
  auto& hero = Hero({34, 0.3f});
  Step(20);
  ASSERT_TRUE(hero.State().OnAMovingPlatform);
  hero.DefaultParameters.MaxVelocity = {2, 200};
  Walk(hero, 3, 40);  // off the step at x 35, onto the street
  ASSERT_EQ(hero.StandingOn().get(), street.floor);
  EXPECT_FALSE(hero.State().OnAMovingPlatform);
  EXPECT_EQ(hero.MovingSystem(), nullptr);
  EXPECT_FLOAT_EQ(hero.Speed().x, 2);  // limited again
}

TEST_F(PlatformTest, TheGroundsFrictionIsReportedWhileStandingOnIt) {
  auto& hero = Hero({12, 0.05f});
  Step();
  EXPECT_FLOAT_EQ(hero.Friction(), 0.4f);
  EXPECT_EQ(hero.StandingOn().get(), &street.pad->gameObject());
  Walk(hero, 3, 40);
  EXPECT_EQ(hero.Friction(), 0);
}

TEST_F(PlatformTest, ASurfaceZonePushesWhoStaysInIt) {
  const float lift = std::sqrt(1 * -2 * -15.0f);
  const struct {
    const char* name;
    Vector2 added;
    Vector2 moved;  // in the frame after the first stay
  } cases[] = {
      {"nothing added", {0, 0}, {0, 0}},
      {"pushed right", {3, 0}, {3 * kDt, 0}},
      {"lifted by one unit", {0, 1}, {0, (lift - 15 * kDt) * kDt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    street.zone->AddedForce = c.added;
    auto& hero = Hero({15, 0});
    Step();  // enter
    const Vector3 start = Where(hero);
    Step();  // the first stay pushes before the mover's frame
    EXPECT_NEAR(Where(hero).x - start.x, c.moved.x, 1e-5f);
    EXPECT_NEAR(Where(hero).y - start.y, c.moved.y, 1e-5f);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(PlatformTest, AHeightThatCannotBeReachedAddsNoUpwardSpeed) {
  street.zone->AddedForce = {0, -1};
  auto& hero = Hero({15, 0});
  Step(10);
  EXPECT_TRUE(std::isfinite(Where(hero).y));
  EXPECT_TRUE(hero.State().IsGrounded());
  EXPECT_EQ(log.CountOf(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Warning,
      "CharacterSurfaceModifier on 'zone' cannot lift 'hero' by -1 units against gravity -15"));
}

}  // namespace
}  // namespace motion_test

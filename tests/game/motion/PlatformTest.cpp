/*
 * Checks how a character boards, rides and leaves a moving platform, and how the speed limit, the
 * reported forces and surface zones act on it. The usual course is to place a hero, step until it
 * has settled, change a force, velocity or limit, then step and compare. Cases of one table share
 * a world, so each destroys its hero and steps before the next, and a platform that may have moved
 * is put back first. Attaching takes 0.2 s, hence the 20 settling frames for riders.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MoverFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace motion_test {
namespace {

class PlatformTest : public MoverTest {
 protected:
  // A hero standing on the moving platform (top y 1.25), carried once the attach delay is over.
  game::CharacterController2D& Rider(Vector3 velocity) {
    // The platform already moves while the hero waits to be attached: at 2 units/s it slides about
    // 0.4 under the hero in the 0.2 s delay, well within its half width of 2.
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
    // Lowered only once the hero rides, and below the platform's own speed, so a clamped carry
    // would show in the distance: over 30 frames (0.5 s) the sideways case expects 1 unit, where
    // the limit would allow 0.25.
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

TEST_F(PlatformTest, MaxVelocityLimitsEachAxisBothWays) {
  const struct {
    const char* name;
    Vector2 force;
    bool gravity;
    Vector2 speed;
  } cases[] = {
      {"walking right", {3, 0}, true, {0.5f, 0}},
      {"walking left", {-3, 0}, true, {-0.5f, 0}},
      {"rising", {0, 3}, false, {0, 0.5f}},
      {"falling", {0, -3}, false, {0, -0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The vertical cases hover 3 above the floor with gravity off, so nothing but the force and
    // the limit shapes their speed.
    auto& hero = Hero({33, c.gravity ? 0.0f : 3.0f});
    hero.GravityActive(c.gravity);
    Step(3);
    hero.DefaultParameters.MaxVelocity = {0.5f, 0.5f};
    hero.SetForce(c.force);
    Step();
    EXPECT_NEAR(hero.Speed().x, c.speed.x, 1e-4f);
    EXPECT_NEAR(hero.Speed().y, c.speed.y, 1e-4f);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(PlatformTest, TheForcesAppliedAreTheSpeedAsThePlatformLeavesIt) {
  // Off a platform, the speed after gravity; on one, the displacement so far negated: the own
  // horizontal step and the platform's vertical one.
  const struct {
    const char* name;
    bool riding;
    // For the walker, y is a single frame of gravity, -15 / 60 = -0.25, since standing leaves no
    // vertical speed from earlier frames.
    Vector2 forces;
  } cases[] = {{"walking", false, {3, -15 * kDt}}, {"riding up", true, {-3, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    street.platform->transform().SetPosition({20, 1});
    auto& hero = c.riding ? Rider({0, 1, 0}) : Hero({4, 0});
    Step(3);
    ASSERT_EQ(hero.State().OnAMovingPlatform, c.riding);
    Walk(hero, 3, 1);
    EXPECT_NEAR(hero.ForcesApplied().x, c.forces.x, 1e-3f);
    EXPECT_NEAR(hero.ForcesApplied().y, c.forces.y, 1e-3f);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(PlatformTest, NothingMovesWhilePaused) {
  auto& hero = Rider({2, 0, 0});
  const Vector3 where = Where(hero);
  const Vector2 speed = hero.Speed();
  // The frame time becomes 0, and a speed taken as displacement over time has no value then; the
  // speed from before the pause has to survive all ten frames.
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
  // The box is 1 wide, so its trailing edge clears the platform's left end (x 18) near x 17.5: 2.5
  // units, or about 50 frames at 3 units/s. The 120 only keeps the loop finite.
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
    // A member pointer lets setting and adding share one table. Zero is listed for both because
    // the boundary belongs to the side that stays attached.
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

TEST_F(PlatformTest, APlatformLeftIsTakenAgainOnlyAfterTheDelay) {
  // A hop lands back on the platform within 0.2 s of leaving it: the character stands on it
  // uncarried until 0.2 s have passed, and is carried again from then on.
  auto& hero = Rider({0, 0, 0});
  const float left = static_cast<float>(world->time().time);
  // At 1 unit/s against gravity 15 the hop lasts about 2 / 15 = 0.13 s, so the hero is down again
  // before the 0.2 s are over.
  hero.SetVerticalForce(1);
  int landedAt = -1, attachedAt = -1;
  for (int frame = 0; frame < 30 && attachedAt < 0; ++frame) {
    Step();
    if (landedAt < 0 && hero.State().IsCollidingBelow) landedAt = frame;
    if (hero.MovingSystem()) attachedAt = frame;
  }
  ASSERT_GE(landedAt, 0);
  ASSERT_GE(attachedAt, 0);
  EXPECT_LT(landedAt, attachedAt);
  const float waited = static_cast<float>(world->time().time) - left;
  EXPECT_GT(waited, 0.2f);
  // Attaching happens in a frame, so it may come up to one frame after the delay ends, at 0.2167
  // s; the last term absorbs float rounding.
  EXPECT_LE(waited, 0.2f + kDt + 1e-4f);
}

TEST_F(PlatformTest, AMovingOneWayPlatformCarriesItsRiderDownAndIsOneSided) {
  // While carried, a descending platform's rider moves up relative to it (its speed is the
  // carry negated), yet the one-way platform is still found under it.
  constexpr int kMovingOneWay = 16;
  engine::GameObject& lift = Block(*world, "lift", {36, 1}, {4, 0.5f}, kMovingOneWay);
  auto& platform = lift.AddComponent<TestPlatform>();
  auto& hero = Hero({36, 1.25f});
  hero.MovingOneWayPlatformMask = Layers({kMovingOneWay});
  // The mover read its masks when it was created, so the mask changed afterwards needs this call
  // to be taken up.
  hero.CollisionsOn();
  Step(20);
  ASSERT_TRUE(hero.State().OnAMovingPlatform);
  platform.velocity = {0, -1, 0};
  int lost = 0;
  for (int i = 0; i < 30; ++i) {
    Step();
    // Counted in each frame, because a rider that drops off and lands again would look fine at the
    // end. In these 0.5 s the lift's top sinks from 1.25 to 0.75, still clear of the floor.
    lost += !hero.State().IsGrounded() || !hero.State().OnAMovingPlatform;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(hero.State().OnAOneSidePlatform);
  EXPECT_NEAR(hero.BottomPosition().y, lift.transform().position().y + 0.25f, 0.03f);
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
    // The box clears the step at x 35.5 after 30 frames, and falling 0.3 at gravity 15 takes about
    // 0.2 s (12 frames), so both cases end on the floor within the 60.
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
  // The ride has to ignore this limit for the walk to succeed: at 3 units/s the trailing edge
  // clears x 35 after 30 of the 40 frames, while at 2 the hero would end at x 35.33, still partly
  // over the step.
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
  // At 3 units/s, 40 frames cover 2 units, to x 14, which puts the trailing edge at 13.5, past the
  // pad's end at 13.
  Walk(hero, 3, 40);
  EXPECT_EQ(hero.Friction(), 0);
}

TEST_F(PlatformTest, ASurfaceZonePushesWhoStaysInIt) {
  // The speed that rises 1 unit against gravity -15 is the root of 2 * 15 * 1, about 5.48 units/s.
  // One frame of gravity takes 0.25 off it, so the lifted case moves 5.23 / 60 = 0.087 units.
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

TEST_F(PlatformTest, ASurfaceZoneLeavesWhatIsNoCharacterAlone) {
  street.zone->AddedForce = {3, 1};
  auto& crate = Block(*world, "crate", {15, 0.5f}, {0.5f, 0.5f}, kCrate);
  auto& body = crate.AddComponent<engine::Rigidbody2D>();
  Step(10);
  // Only x tells of a push here: the crate starts 0.25 above the floor, so its vertical speed can
  // come from falling.
  EXPECT_EQ(body.velocity().x, 0);
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

TEST_F(PlatformTest, AHeightThatCannotBeReachedAddsNoUpwardSpeed) {
  // A height of -1 would need the root of 2 * 15 * -1 = -30, which is not a number and would
  // spread into the position. The hero stays in the zone for several frames, yet a single warning
  // is expected.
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

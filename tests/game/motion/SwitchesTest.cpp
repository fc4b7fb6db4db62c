/*
 * Exercises the controls that change how a character collides and falls, mostly by altering one
 * setting on a live character, stepping a few frames and reading back its mask, state or position.
 * The timed switches run as coroutines on the character, so they advance only while the test
 * steps. Frame counts are chosen to land just before and just after a timed change, which makes
 * the order and size of the Step calls part of each check. Log lines are checked where a badly set
 * up object has to report itself.
 */
#include <gtest/gtest.h>

#include "MoverFixture.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace motion_test {
namespace {

class SwitchesTest : public MoverTest {};

TEST_F(SwitchesTest, TheCollisionSwitchesEditThePlatformMask) {
  auto& hero = Hero({4, 0});
  const engine::LayerMask all = Layers({kGround, kCrate, kOneWay, kMoving});
  EXPECT_EQ(hero.PlatformMask, all);
  using Switch = void (game::CharacterController2D::*)();
  const struct {
    const char* name;
    Switch apply;
    engine::LayerMask mask;
  } cases[] = {
      {"off", &game::CharacterController2D::CollisionsOff, {}},
      {"on", &game::CharacterController2D::CollisionsOn, all},
      {"off with one-way", &game::CharacterController2D::CollisionsOffWithOneWayPlatforms,
       Layers({kGround, kCrate, kMoving})},
      {"on again", &game::CharacterController2D::CollisionsOn, all},
      {"off with moving", &game::CharacterController2D::CollisionsOffWithMovingPlatforms,
       Layers({kGround, kCrate, kOneWay})},
  };
  // One hero goes through the rows in order, so each switch starts from the mask the row before
  // left; the two "on" rows bring it back to full between the partial ones.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (hero.*c.apply)();
    EXPECT_EQ(hero.PlatformMask, c.mask);
  }
}

TEST_F(SwitchesTest, DropsThroughAOneWayPlatformForTheDefaultTimeThenCollidesAgain) {
  auto& hero = Hero({0, 2.5f});
  Step(3);
  ASSERT_TRUE(hero.State().OnAOneSidePlatform);
  hero.StartCoroutine(hero.DisableCollisionsWithOneWayPlatforms(-1));
  // The switch is still in force after 17 frames and over after 19, which puts the default time
  // between 17/60 = 0.283 s and 19/60 = 0.317 s.
  Step(17);
  EXPECT_EQ(hero.PlatformMask, Layers({kGround, kCrate, kMoving}));
  EXPECT_LT(hero.BottomPosition().y, 2.3f);
  Step(2);
  EXPECT_EQ(hero.PlatformMask, Layers({kGround, kCrate, kOneWay, kMoving}));
  Step(60);
  EXPECT_EQ(hero.StandingOn().get(), street.floor);
  EXPECT_NEAR(hero.BottomPosition().y, 0, 1e-4f);
}

TEST_F(SwitchesTest, WithCollisionsOffTheCharacterFallsThroughTheFloorUntilTheyComeBack) {
  auto& hero = Hero({4, 0});
  Step(3);
  hero.StartCoroutine(hero.DisableCollisions(0.25f));
  // 0.25 s is 15 frames: the check after 10 finds the floor ignored, the one after 20 finds the
  // mask restored.
  Step(10);
  EXPECT_LT(hero.BottomPosition().y, -0.1f);
  EXPECT_FALSE(hero.State().IsGrounded());
  Step(10);
  EXPECT_EQ(hero.PlatformMask, Layers({kGround, kCrate, kOneWay, kMoving}));
}

TEST_F(SwitchesTest, ResizingKeepsTheFeetDownAndResettingRestoresTheOffset) {
  auto& hero = Hero({4, 0}, {0.2f, 0.1f});
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Warning,
      "The boxcollider for hero should have an x offset set to zero. Right now this may cause "
      "issues when you change direction close to a wall."));
  Step(3);
  EXPECT_TRUE(hero.CanGoBackToOriginalSize());
  hero.ResizeCollider({1, 0.5f});
  EXPECT_EQ(hero.BoxCollider()->size(), Vector2(1, 0.5f));
  // The bottom edge must not move: it was at 0.1 - 1/2 = -0.4, and with height 0.5 that needs an
  // offset of -0.4 + 0.25 = -0.15. The x offset becomes 0.
  EXPECT_EQ(hero.BoxCollider()->offset(), Vector2(0, -0.15f));
  Step(10);
  EXPECT_TRUE(hero.State().IsGrounded());
  EXPECT_NEAR(hero.BottomPosition().y, 0, 1e-4f);
  EXPECT_TRUE(hero.CanGoBackToOriginalSize());  // nothing above
  hero.ResetColliderSize();
  EXPECT_EQ(hero.BoxCollider()->size(), Vector2(1, 1));
  EXPECT_EQ(hero.BoxCollider()->offset(), Vector2(0.2f, 0.1f));
}

TEST_F(SwitchesTest, ALowCeilingKeepsAShrunkBoxSmall) {
  Block(*world, "low", {30, 1.3f}, {2, 1}, kGround);  // bottom at y 0.8
  auto& hero = Hero({30, 0});
  // Shrunk before the first step, since the full box of height 1 would reach 0.2 into the block.
  hero.ResizeCollider({1, 0.5f});
  Step(3);
  EXPECT_FALSE(hero.CanGoBackToOriginalSize());
  hero.transform().Translate({3, 0, 0});
  // The block spans x 29..31 and the box now 32.5..33.5. No step runs in between, so the answer
  // has to come from the position at the moment of the call.
  EXPECT_TRUE(hero.CanGoBackToOriginalSize());
}

TEST_F(SwitchesTest, GravityCanBeSwitchedOffOrSlowed) {
  auto& floating = Hero({4, 3});
  floating.GravityActive(false);
  Step(30);
  EXPECT_FALSE(floating.isGravityActive());
  EXPECT_NEAR(floating.BottomPosition().y, 3, 1e-5f);
  floating.GravityActive(true);
  floating.SlowFall(0.5f);
  Step();
  // One frame of gravity, then halved: -15/60 * 0.5.
  EXPECT_NEAR(floating.Speed().y, -15 * kDt * 0.5f, 1e-4f);
}

TEST_F(SwitchesTest, ThePausedSpeedStaysAsItWas) {
  auto& hero = Hero({4, 0});
  Step(3);
  Walk(hero, 2, 1);
  const Vector2 speed = hero.Speed();
  const Vector3 where = Where(hero);
  engine::Time::SetTimeScale(0);
  // With no time passing, a speed taken as distance over time would be 0/0, so the last one has to
  // be kept.
  Step(5);
  EXPECT_EQ(hero.Speed(), speed);
  EXPECT_EQ(Where(hero), where);
}

TEST_F(SwitchesTest, AMoverWithoutABoxColliderSaysSoAndStaysPut) {
  engine::GameObject& o = world->CreateGameObject("ghost");
  auto& mover = o.AddComponent<game::CharacterController2D>();
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "CharacterController2D on 'ghost' needs a BoxCollider2D on its object; it will not move"));
  Step(5);
  EXPECT_EQ(Where(mover), Vector3());
}

TEST_F(SwitchesTest, RayCountsBelowTwoStillWork) {
  const struct {
    int horizontal, vertical;
    bool grounded;
  } cases[] = {{1, 1, true}, {0, 0, false}, {2, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertical);
    auto& hero = Hero({4, 0});
    // With no rays nothing can find the floor, hence not grounded; a single ray is already enough.
    hero.NumberOfHorizontalRays = c.horizontal;
    hero.NumberOfVerticalRays = c.vertical;
    Step(5);
    EXPECT_EQ(hero.State().IsGrounded(), c.grounded);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(SwitchesTest, WithDebugLinesOnTheRaysAreDrawnUpToTheirHits) {
  auto& debug = world->Service<engine::RenderSystem>().Debug();
  auto& hero = Hero({4, 0});
  Step(3);
  debug.SetEnabled(true);
  hero.EveryFrame();
  const auto& lines = debug.Queued();
  const bool reachesFloor =
      std::any_of(lines.begin(), lines.end(), [](const engine::DebugDraw::Line& l) {
        // A vertical line that starts above the floor and ends exactly on it was cut at its hit.
        return l.to.y == 0 && l.from.y > 0 && l.from.x == l.to.x;
      });
  EXPECT_TRUE(reachesFloor);
  hero.DefaultParameters.DrawRaycastsGizmos = false;
  debug.SetEnabled(false);
  // The lines of the first call must be gone before the second, or the empty check would see them.
  debug.SetEnabled(true);
  hero.EveryFrame();
  EXPECT_TRUE(debug.Queued().empty());
}

}  // namespace
}  // namespace motion_test

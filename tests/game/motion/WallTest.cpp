#include <cmath>

#include <gtest/gtest.h>

#include "MoverFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace motion_test {
namespace {

class WallTest : public MoverTest {
 protected:
  engine::Rigidbody2D& Crate(Vector2 center, engine::RigidbodyType2D type) {
    auto& body = Block(*world, "crate", center, {1, 1}, kCrate).AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(type);
    return body;
  }
};

TEST_F(WallTest, PushingIntoAWallStopsAtItAndClosesGapsSlowly) {
  // The wall spans x 7.5..8.5.
  struct Case {
    const char* name;
    float feetX, speed;
    bool right, left;
    float moved;  // x displacement of the frame
  } cases[] = {
      {"right, touching", 6.9f, 3, true, false, 0},
      {"left, touching", 9.1f, -3, false, true, 0},
      {"right, far: gap closes at 1.25 units/s", 6.5f, 30, true, false, 1.25f * kDt},
      {"left, far", 9.5f, -30, false, true, -1.25f * kDt},
      {"too slow to count", 6.9f, 0.05f, false, false, 0.05f * kDt},
      {"starting inside the wall", 8.0f, 3, false, false, 3 * kDt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& hero = Hero({c.feetX, 0});
    Step(2);
    const float x = Where(hero).x;
    Walk(hero, c.speed, 1);
    EXPECT_EQ(hero.State().IsCollidingRight, c.right);
    EXPECT_EQ(hero.State().IsCollidingLeft, c.left);
    EXPECT_NEAR(Where(hero).x - x, c.moved, 1e-5f);
    if (c.right || c.left) {
      EXPECT_NEAR(hero.Speed().x, c.moved / kDt, 1e-3f);
      EXPECT_FLOAT_EQ(std::abs(c.right ? hero.State().LateralRightSlopeAngle
                                       : hero.State().LateralLeftSlopeAngle),
                      90);
    }
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(WallTest, PausedBesideAWallTheSpeedStaysAndOnlyThePressedSideIsAWall) {
  // The wall spans x 7.5..8.5; the character touches it from either side, moving either way.
  struct Case {
    const char* name;
    float feetX, speed;
    bool right, left;
  } cases[] = {
      {"left of it, pressing", 6.95f, 3, true, false},
      {"left of it, walking away", 6.95f, -3, false, false},
      {"right of it, pressing", 9.05f, -3, false, true},
      {"right of it, walking away", 9.05f, 3, false, false},
      {"left of it, still", 6.95f, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& hero = Hero({c.feetX, 0});
    Step(2);
    const Vector3 where = Where(hero);
    engine::Time::SetTimeScale(0);
    Walk(hero, c.speed, 3);
    EXPECT_EQ(hero.Speed().x, c.speed);
    EXPECT_EQ(Where(hero), where);
    EXPECT_EQ(hero.State().IsCollidingRight, c.right);
    EXPECT_EQ(hero.State().IsCollidingLeft, c.left);
    engine::Time::SetTimeScale(1);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(WallTest, PushesLooseBodiesTheWayItWalksButNotKinematicOnes) {
  struct Case {
    const char* name;
    engine::RigidbodyType2D type;
    float direction;  // of the walk, and the side the crate is on
    float feet;       // 0 standing, above 0 hovering beside the crate
    float velocity;
  } cases[] = {{"dynamic, to the right", engine::RigidbodyType2D::Dynamic, 1, 0, 2},
               {"dynamic, to the left", engine::RigidbodyType2D::Dynamic, -1, 0, -2},
               {"in the air", engine::RigidbodyType2D::Dynamic, 1, 0.3f, 2},
               {"kinematic", engine::RigidbodyType2D::Kinematic, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& crate = Crate({30 + c.direction, 0.5f}, c.type);
    auto& hero = Hero({30 - 0.1f * c.direction, c.feet});
    hero.GravityActive(c.feet == 0);
    Step(2);
    ASSERT_EQ(hero.State().IsCollidingBelow, c.feet == 0);
    Walk(hero, 3 * c.direction, 1);
    EXPECT_EQ(hero.State().IsCollidingRight, c.direction > 0);
    EXPECT_EQ(hero.State().IsCollidingLeft, c.direction < 0);
    EXPECT_NEAR(crate.velocity().x, c.velocity, 1e-5f);
    EXPECT_EQ(crate.velocity().y, 0);
    world->Destroy(hero.gameObject());
    world->Destroy(crate.gameObject());
    Step();
  }
}

TEST_F(WallTest, ASideHitIsAWallOnlyWhenSteeperThanTheMaximumSlopeAngle) {
  // A ramp rising away from the character, its foot 0.05 beyond the box: the lowest side ray meets
  // it in the first frame of the walk, and its normal is the ramp's angle away from up.
  const struct {
    float ramp, maximum;  // degrees
    bool wall;
  } cases[] = {{40, 45, false}, {50, 45, true}, {30, 29, true}, {30, 31, false}, {80, 85, false}};
  for (const float direction : {1.0f, -1.0f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.ramp << " degrees, maximum " << c.maximum << ", "
                                      << (direction > 0 ? "right" : "left"));
      const float foot = 30 + 0.55f * direction;
      const float run = 2 / std::tan(c.ramp * engine::Mathf::Deg2Rad);
      engine::GameObject& ramp = world->CreateGameObject("ramp");
      ramp.SetLayer(kGround);
      ramp.AddComponent<engine::EdgeCollider2D>().SetPoints(
          {{foot, 0}, {foot + run * direction, 2}});
      auto& hero = Hero({30, 0});
      hero.DefaultParameters.MaximumSlopeAngle = c.maximum;
      Step(2);
      Walk(hero, 3 * direction, 1);
      const auto& state = hero.State();
      EXPECT_NEAR(direction > 0 ? state.LateralRightSlopeAngle : state.LateralLeftSlopeAngle,
                  c.ramp, 0.01f);
      EXPECT_EQ(direction > 0 ? state.IsCollidingRight : state.IsCollidingLeft, c.wall);
      // A wall holds the walk to the slow closing of the gap (1.25 units/s at most); a slope lets
      // all of it through.
      EXPECT_EQ(std::abs(hero.Speed().x) <= 1.25f + 1e-3f, c.wall) << hero.Speed().x;
      world->Destroy(hero.gameObject());
      world->Destroy(ramp);
      Step();
    }
  }
}

TEST_F(WallTest, ObstaclesWithinTheToleranceOfTheFeetOrTheHeadAreNoWalls) {
  // The side rays start 0.05 above the feet and end 0.05 below the head: a block whose edge
  // reaches less than that into the character's height is not met.
  const struct {
    const char* name;
    float bottom, top;  // of the block; the character stands from 0 to 1
    bool wall;
  } cases[] = {
      {"a kerb 0.04 high", -1, 0.04f, false},
      {"a kerb 0.06 high", -1, 0.06f, true},
      {"a beam 0.04 below the head", 0.96f, 3, false},
      {"a beam 0.06 below the head", 0.94f, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& block =
        Block(*world, "block", {31.1f, (c.bottom + c.top) / 2}, {1, c.top - c.bottom}, kGround);
    auto& hero = Hero({30, 0});
    Step(3);
    Walk(hero, 3, 1);
    EXPECT_EQ(hero.State().IsCollidingRight, c.wall);
    world->Destroy(hero.gameObject());
    world->Destroy(block);
    Step();
  }
}

TEST_F(WallTest, TheLowestWallHitDecidesWhereTheCharacterStops) {
  // A low block 0.005 beyond the rays' margin and, above it, a wall further off: the lowest ray
  // meets the block first and the character closes that gap only; the wall beyond, which alone
  // would let it move the full 1.25 units/s, does not draw it into the block.
  Block(*world, "low", {31.005f, 0.25f}, {1, 0.5f}, kGround);
  Block(*world, "high", {31.4f, 1.25f}, {1, 1.5f}, kGround);
  auto& hero = Hero({29.9f, 0});
  Step(3);
  const float x = Where(hero).x;
  Walk(hero, 30, 1);
  EXPECT_TRUE(hero.State().IsCollidingRight);
  EXPECT_NEAR(Where(hero).x - x, 0.005f, 1e-4f);
}

TEST_F(WallTest, AFirstContactWithoutABodyPushesNothing) {
  // Squeezed between the wall (no body) on the right and a crate on the left: the right pass backs
  // the box off the wall, which makes the crate a wall hit too, second in the contact list.
  auto& crate = Crate({5.85f, 0.5f}, engine::RigidbodyType2D::Dynamic);
  auto& hero = Hero({6.95f, 0});
  Step(2);
  Walk(hero, 3, 1);
  EXPECT_TRUE(hero.State().IsCollidingRight);
  EXPECT_TRUE(hero.State().IsCollidingLeft);
  EXPECT_EQ(crate.velocity().x, 0);
}

TEST_F(WallTest, PressingIntoAWallHoldsTheVerticalMovementTo4375UnitsPerSecond) {
  const struct {
    const char* name;
    float speedY;
    float moved;  // y displacement of the frame
  } cases[] = {{"falling", -10, -4.375f * kDt}, {"rising", 10, 4.375f * kDt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& hero = Hero({6.9f, 2});  // in the air beside the wall
    hero.GravityActive(false);
    const float y = Where(hero).y;
    hero.SetForce({3, c.speedY});
    Step();
    EXPECT_TRUE(hero.State().IsCollidingRight);
    EXPECT_NEAR(Where(hero).y - y, c.moved, 1e-5f);
    world->Destroy(hero.gameObject());
    Step();
  }
}

TEST_F(WallTest, OnlyTheLowestSideRayOfAStandingCharacterMeetsOneWayPlatforms) {
  // Side rays run 0.05 above the feet to 0.05 below the head, 0.9/7 apart. A one-way block met
  // only by the lowest ray stops a standing character (a kerb), and nothing else does.
  const struct {
    const char* name;
    float feet, bottom, top;  // of the character, and of the one-way block
    bool stopped;
  } cases[] = {
      {"standing, kerb under the lowest ray", 0, 0, 0.1f, true},
      {"standing, ledge at the second ray only", 0, 0.15f, 0.25f, false},
      {"hovering, block at the lowest ray", 2, 1.9f, 2.1f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& block =
        Block(*world, "one-way", {31.1f, (c.bottom + c.top) / 2}, {1, c.top - c.bottom}, kOneWay);
    auto& hero = Hero({30, c.feet});
    hero.GravityActive(c.feet == 0);
    Step(3);
    ASSERT_EQ(hero.State().IsGrounded(), c.feet == 0);
    Walk(hero, 3, 1);
    EXPECT_EQ(hero.State().IsCollidingRight, c.stopped);
    world->Destroy(hero.gameObject());
    world->Destroy(block);
    Step();
  }
}

TEST_F(WallTest, AHorizontalForcePushesLooseBodiesOnlyInTheFrameItIsGiven) {
  // Given once, the force keeps the character walking (its speed is what it moved), but by the
  // time it reaches the crate the force is long spent: the crate gets no push.
  const struct {
    const char* name;
    bool everyFrame;
    float push;
  } cases[] = {{"given every frame", true, 2}, {"given once", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& crate = Crate({32, 0.5f}, engine::RigidbodyType2D::Dynamic);
    auto& hero = Hero({30, 0});
    Step(3);
    hero.SetHorizontalForce(3);
    bool touched = false;
    for (int i = 0; i < 30 && !touched; ++i) {
      if (c.everyFrame) hero.SetHorizontalForce(3);
      Step();
      touched = hero.State().IsCollidingRight;
    }
    ASSERT_TRUE(touched);
    EXPECT_NEAR(crate.velocity().x, c.push, 1e-5f);
    world->Destroy(hero.gameObject());
    world->Destroy(crate.gameObject());
    Step();
  }
}

}  // namespace
}  // namespace motion_test

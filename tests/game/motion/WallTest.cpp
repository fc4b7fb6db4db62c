#include <gtest/gtest.h>

#include "MoverFixture.h"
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

TEST_F(WallTest, PushesLooseBodiesButNotKinematicOnes) {
  struct Case {
    engine::RigidbodyType2D type;
    Vector2 velocity;
  } cases[] = {{engine::RigidbodyType2D::Dynamic, {2, 0}},
               {engine::RigidbodyType2D::Kinematic, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto& crate = Crate({30, 0.5f}, c.type);
    auto& hero = Hero({28.9f, 0});
    Step(2);
    Walk(hero, 3, 1);
    EXPECT_TRUE(hero.State().IsCollidingRight);
    EXPECT_NEAR(crate.velocity().x, c.velocity.x, 1e-5f);
    world->Destroy(hero.gameObject());
    world->Destroy(crate.gameObject());
    Step();
  }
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

}  // namespace
}  // namespace motion_test

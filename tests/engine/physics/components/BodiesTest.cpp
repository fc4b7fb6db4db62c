/*
 * Runs rigid bodies through whole world steps and checks that object, body and collider stay in
 * agreement. The fixture puts a crate with a dynamic body above a ground object that has a
 * collider but no body. The tests then step the world, change the body's type or move its object,
 * and read the result from the transform or from a physics query.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Time.h"
#include "engine/core/data/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {
namespace {

class BodiesTest : public testing_support::WorldTest {
 protected:
  BodiesTest() {
    engine::RegisterPhysicsTypes(engine::Registry::Get());
    // Sizes here are full sizes: the ground's top is at y = 0, so the unit crate comes to rest
    // with its centre at 0.5.
    Box(*world, "ground", {0, -0.5f}, {20, 1}, "Ground");
    crate = &Box(*world, "crate", {0, 3}, {1, 1});
    body = &crate->AddComponent<engine::Rigidbody2D>();
  }
  engine::GameObject* crate;
  engine::Rigidbody2D* body;
};

TEST_F(BodiesTest, ADynamicBodyFallsOntoTheGroundAndMovesItsObject) {
  Step(120);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  // Its collider went along: a ray finds the crate where the object is.
  EXPECT_NEAR(engine::Physics2D::Raycast({0, 10}, {0, -1}, 20).point.y,
              crate->transform().position().y + 0.5f, 1e-4f);
  EXPECT_EQ(crate->GetComponent<engine::BoxCollider2D>()->attachedRigidbody().get(), body);
}

TEST_F(BodiesTest, PausedBodiesStayAndVelocityIsKeptAcrossTypeChanges) {
  engine::Time::SetTimeScale(0);
  Step(30);
  EXPECT_EQ(crate->transform().position().y, 3);
  engine::Time::SetTimeScale(1);
  // Without gravity the velocity alone moves the crate: 2 units per second for 30 steps gives 1
  // unit, so 30 steps make half a second.
  body->SetGravityScale(0);
  body->SetVelocity({2, 0});
  Step(30);
  EXPECT_NEAR(crate->transform().position().x, 1, 0.05f);
  body->SetBodyType(engine::RigidbodyType2D::Static);
  // A static body gives up its body collider but remembers its velocity, which is back as soon as
  // the type is dynamic again.
  EXPECT_EQ(body->bodyCollider(), nullptr);
  Step(30);
  EXPECT_NEAR(crate->transform().position().x, 1, 0.05f);
  body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  EXPECT_NEAR(body->velocity().x, 2, 1e-4f);
}

TEST_F(BodiesTest, AChildColliderReportsItsAncestorsBody) {
  engine::GameObject& child = world->CreateGameObject("part", &crate->transform());
  auto& part = child.AddComponent<engine::BoxCollider2D>();
  // The child has no body of its own, so the lookup has to climb to the parent.
  EXPECT_EQ(part.attachedRigidbody().get(), body);
  EXPECT_EQ(world->FindByPath("ground")->GetComponent<engine::BoxCollider2D>()->attachedRigidbody(),
            nullptr);
}

TEST_F(BodiesTest, AKinematicBodyFollowsItsObject) {
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  Step(30);
  // Exact equality is meant: gravity must not move a kinematic body at all.
  EXPECT_EQ(crate->transform().position().y, 3);
  crate->transform().SetPosition({4, 3});
  Step();
  EXPECT_EQ(crate->transform().position().x, 4);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({4, 3})->gameObject().name(), "crate");
}

}  // namespace
}  // namespace physics_test

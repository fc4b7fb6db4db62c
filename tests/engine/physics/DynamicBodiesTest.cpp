/*
 * Checks that bodies simulated by DynamicBodies and the shapes in a CollisionWorld stay in
 * agreement. A test adds shapes to the world, gives some of them bodies, and steps. Each step
 * takes up changes made to the world from outside and writes the places of dynamic bodies back, so
 * results are read from the world's bounds and raycasts. Shapes without a body act as fixed
 * scenery, and kinematic bodies are placed by the caller.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/physics/detail/CollisionWorld.h"
#include "engine/physics/detail/DynamicBodies.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kSkin = 0.02f;  // Box2D keeps polygons about this far apart

class DynamicBodiesTest : public ::testing::Test {
 protected:
  // The crate starts with its bottom at 2.5, so it has to fall before it touches the ground. It
  // sits on layer 4 so that its contact with the ground's layer 0 can be switched off separately.
  DynamicBodiesTest() {
    ground = world.AddBox({0, -1}, {20, 1});  // top at y = 0
    crate = world.AddBox({0, 3}, {0.5f, 0.5f}, {.layer = 4});
  }

  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest step count. Plain truncation could lose a step when the
    // float division lands just below a whole number.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) bodies.Step(kStep);
  }
  float CrateBottom() const { return world.GetBounds(crate).center.y - 0.5f; }

  CollisionWorld world;
  // Declared after world because it is built from it. Members are destroyed in reverse order, so
  // the bodies also go before the world they refer to.
  DynamicBodies bodies{world};
  ShapeId ground, crate;
};

TEST_F(DynamicBodiesTest, CrateFallsOntoMirroredGroundAndRaysFindItThere) {
  bodies.AddBody(crate, BodyType::Dynamic);
  Run(2);
  EXPECT_NEAR(CrateBottom(), 0, kSkin);
  EXPECT_NEAR(world.GetBounds(crate).center.x, 0, 1e-4f);
  const RaycastHit hit = world.Raycast({0, 5}, {0, -1}, 10, ~0u);
  EXPECT_EQ(hit.shape, crate);
  // The crate is 1 high and rests at 0, so the ray from above meets its top at 1 before it can
  // reach the ground.
  EXPECT_NEAR(hit.point.y, 1, kSkin);
}

TEST_F(DynamicBodiesTest, VelocityAndGravityScaleDriveTheBody) {
  // Without gravity the crate keeps its height of 3 and moves only sideways, 2 units in one
  // second.
  bodies.AddBody(crate, BodyType::Dynamic, {.gravityScale = 0});
  bodies.SetVelocity(crate, {2, 0});
  Run(1);
  EXPECT_NEAR(world.GetBounds(crate).center.x, 2, 1e-3f);
  EXPECT_NEAR(world.GetBounds(crate).center.y, 3, 1e-4f);
  EXPECT_NEAR(bodies.Velocity(crate).x, 2, 1e-4f);
  bodies.SetGravityScale(crate, 1);
  Run(2);
  EXPECT_NEAR(CrateBottom(), 0, kSkin);
}

TEST_F(DynamicBodiesTest, KinematicBodyMovedByTheCallerPushesACrate) {
  bodies.AddBody(crate, BodyType::Dynamic);
  Run(1);
  // The pusher is 2 high and centred at 1, so it stands on the ground's top and meets the crate
  // from the side.
  const ShapeId pusher = world.AddBox({-3, 1}, {0.5f, 1});
  bodies.AddBody(pusher, BodyType::Kinematic);
  EXPECT_EQ(bodies.Type(pusher), BodyType::Kinematic);
  // 120 steps of 3/60 move the pusher by 6 units, from -3 to 3, which is the place checked below.
  for (int i = 0; i < 120; ++i) {
    world.Translate(pusher, {3 * kStep, 0});  // 3 units per second to the right
    bodies.Step(kStep);
  }
  EXPECT_NEAR(world.GetBounds(pusher).center.x, 3, 1e-3f)
      << "the caller owns a kinematic body's place";
  // Both are 0.5 wide from centre to side, so touching centres are 1 apart. The 0.9 leaves room
  // for slight overlap.
  EXPECT_GT(world.GetBounds(crate).center.x, world.GetBounds(pusher).center.x + 0.9f)
      << "pushed ahead";
}

TEST_F(DynamicBodiesTest, CrateFallsThroughWhatItMustNotCollideWith) {
  struct Case {
    const char* name;
    void (*change)(CollisionWorld&, ShapeId ground);
  };
  const Case cases[] = {
      {"layers do not interact",
       [](CollisionWorld& w, ShapeId) { w.layerMatrix().SetCollides(0, 4, false); }},
      {"ground disabled", [](CollisionWorld& w, ShapeId g) { w.SetEnabled(g, false); }},
      {"ground made a trigger", [](CollisionWorld& w, ShapeId g) { w.SetTrigger(g, true); }},
      {"ground removed", [](CollisionWorld& w, ShapeId g) { w.Remove(g); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, since the changes would otherwise carry over into the next
    // one.
    CollisionWorld w;
    const ShapeId g = w.AddBox({0, -1}, {20, 1});
    const ShapeId box = w.AddBox({0, 3}, {0.5f, 0.5f}, {.layer = 4});
    DynamicBodies b(w);
    b.AddBody(box, BodyType::Dynamic);
    b.Step(kStep);  // the ground is mirrored before the change
    c.change(w, g);
    for (int i = 0; i < 90; ++i) b.Step(kStep);
    // A crate still held by the ground would rest with its centre at 0.5, so anything below -1 has
    // gone through.
    EXPECT_LT(w.GetBounds(box).center.y, -1);
  }
}

TEST_F(DynamicBodiesTest, RemovedShapeTakesItsBodyAlong) {
  bodies.AddBody(crate, BodyType::Dynamic);
  Run(0.5f);
  world.Remove(crate);
  // The body must be gone at once, without a step in between.
  EXPECT_FALSE(bodies.HasBody(crate));
  Run(0.5f);                                                    // nothing left to write back to
  const ShapeId newcomer = world.AddBox({0, 3}, {0.5f, 0.5f});  // the crate's old slot
  // Reusing a slot must not hand the old body to the new shape, so the lookup has to tell apart
  // shapes that held the same slot at different times.
  EXPECT_FALSE(bodies.HasBody(newcomer));
  Run(1);
  EXPECT_EQ(world.GetBounds(newcomer).center.y, 3) << "scenery, not the old body";
}

TEST_F(DynamicBodiesTest, RemovingTheBodyLeavesTheShapeAsScenery) {
  bodies.AddBody(crate, BodyType::Dynamic);
  Run(1);
  ASSERT_TRUE(bodies.RemoveBody(crate));
  // A second removal is no error; it returns false because there is nothing left to remove.
  EXPECT_FALSE(bodies.RemoveBody(crate));
  const ShapeId second = world.AddBox({0, 4}, {0.5f, 0.5f});
  bodies.AddBody(second, BodyType::Dynamic);
  Run(2);
  // Compares the bottom of the second box with the top of the first, which must now hold still and
  // carry it.
  EXPECT_NEAR(world.GetBounds(second).center.y - 0.5f, world.GetBounds(crate).center.y + 0.5f,
              kSkin)
      << "lands on the former crate";
}

TEST_F(DynamicBodiesTest, TeleportedCrateContinuesFromItsNewPlace) {
  bodies.AddBody(crate, BodyType::Dynamic);
  Run(1);
  // Moves the shape behind the simulation's back. The next step must start from here and not write
  // the old place over it.
  world.SetBox(crate, {10, 5}, {0.5f, 0.5f});
  bodies.Step(kStep);
  EXPECT_NEAR(world.GetBounds(crate).center.x, 10, 1e-3f);
  // One step of falling is far less than 0.1, so the crate must still be close to height 5.
  EXPECT_GT(world.GetBounds(crate).center.y, 4.9f);
}

TEST_F(DynamicBodiesTest, PausedStepChangesNothing) {
  bodies.AddBody(crate, BodyType::Dynamic);
  // Zero and negative times are accepted and leave the crate in the air, even though it has
  // gravity.
  bodies.Step(0);
  bodies.Step(-kStep);
  EXPECT_EQ(world.GetBounds(crate).center, (Vector2{0, 3}));
}

TEST_F(DynamicBodiesTest, MisuseIsRefusedWithContext) {
  const Vector2 wire[] = {{0, 0}, {1, 0}};
  const ShapeId cable = world.AddChain(wire);
  EXPECT_THROW(bodies.AddBody(cable, BodyType::Dynamic), std::invalid_argument);
  EXPECT_THROW(bodies.AddBody(ShapeId{}, BodyType::Dynamic), std::invalid_argument);
  EXPECT_THROW(bodies.AddBody(crate, BodyType::Dynamic, {.density = -1}), std::invalid_argument);
  // Succeeds only if the refused call with negative density left no body behind on the crate.
  bodies.AddBody(crate, BodyType::Dynamic);
  try {
    bodies.AddBody(crate, BodyType::Kinematic);
    ADD_FAILURE() << "second body accepted";
  } catch (const std::invalid_argument& e) {
    // The ground was added first, so the crate has id 1.
    EXPECT_STREQ(e.what(), "DynamicBodies::AddBody: shape id 1 (generation 1) already has a body");
  }
  EXPECT_THROW(bodies.SetVelocity(ground, {1, 0}), std::invalid_argument) << "scenery has no body";
  EXPECT_THROW(bodies.SetVelocity(crate, {NAN, 0}), std::invalid_argument);
  // The refused attempt to add a kinematic body must leave the existing one as it was.
  EXPECT_EQ(bodies.Type(crate), BodyType::Dynamic);
}

TEST(DynamicBodiesDeterminismTest, SameSetupGivesTheSameWorldAfterManySteps) {
  // Builds the world, the bodies and the crates anew on each call, so the two runs share no state.
  const auto run = [] {
    CollisionWorld world;
    world.AddBox({0, -1}, {20, 1});
    const Vector2 ramp[] = {{2, 0}, {8, 0}, {8, 3}};
    world.AddPolygon(ramp);
    DynamicBodies bodies(world);
    std::vector<ShapeId> crates;
    for (int i = 0; i < 12; ++i) {
      // Crates are 0.6 wide and start 0.7 apart, each 1.1 higher than the last, so none overlap at
      // the start, but they land at different times and can collide with the ramp and each other.
      crates.push_back(world.AddBox({i * 0.7f, 2.0f + i * 1.1f}, {0.3f, 0.3f}));
      bodies.AddBody(crates.back(), BodyType::Dynamic, {.restitution = 0.2f});
    }
    for (int i = 0; i < 300; ++i) bodies.Step(kStep);
    std::vector<Vector2> places;
    for (ShapeId c : crates) places.push_back(world.GetBounds(c).center);
    return places;
  };
  // No tolerance is given here: the same inputs in the same order have to lead to the same places.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine

/*
 * Runs ray, point and box queries of Physics2D against colliders held by game objects, and checks
 * which object is named, where it is hit and with what normal. The fixture lays out a small row of
 * boxes, and the tests then move, rescale, relayer, disable or reshape colliders and ask again,
 * mostly without a step between, since a query has to see the change at once. Tests about project
 * settings drop the fixture's world and build another after the settings file is rewritten. The
 * last parts cover geometry that cannot be built and room prepared for inactive trees.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"

namespace physics_test {
namespace {

using engine::Physics2D;

class QueriesTest : public testing_support::WorldTest {
 protected:
  QueriesTest() {
    engine::RegisterPhysicsTypes(engine::Registry::Get());
    // Sizes are full widths around the centre: the ground's top lies at y = 0 and it spans x -10
    // to 10, "near" spans x 2.5 to 3.5, "far" 5.5 to 6.5 and "zone" -3.5 to -2.5. The distances
    // expected below are measured to these faces, so moving a box here changes them.
    Box(*world, "ground", {0, -0.5f}, {20, 1}, "Ground");
    Box(*world, "near", {3, 1}, {1, 2}, "Enemy");
    Box(*world, "far", {6, 1}, {1, 2}, "Ground");
    Box(*world, "zone", {-3, 1}, {1, 2}, "Trigger", true);
  }
  // Rewrites the project settings with a physics section; the system reads it on first use.
  void UsePhysicsSettings(const std::string& physics) {
    UseTempAssets();
    // The written file carries its own layer list because Box and Mask look layers up by name; a
    // name's place in the list is its number, so "Player" is 8 and "Ground" is 10. Call this with
    // no world alive and create the next world afterwards.
    WriteAsset("settings/project.json",
               R"({"layers": ["Default", "", "", "", "", "", "", "", "Player", "Enemy",
      "Ground", "OneWayPlatform", "Trigger"], "physics": )" +
                   physics + "}");
    engine::ProjectSettings::Reload();
  }
  // A miss reads as "-", a name no object here has, so hits and misses can share one string
  // comparison in the tables.
  static std::string NameOf(const engine::RaycastHit2D& hit) {
    return hit ? hit.collider->gameObject().name() : "-";
  }
};

TEST_F(QueriesTest, RaysFindTheClosestColliderOnTheMaskedLayers) {
  struct Case {
    const char* name;
    Vector2 origin, direction;
    float distance;
    engine::LayerMask mask;
    const char* hit;
    float hitDistance;
    Vector2 normal;
  };
  // From x = 0 the face of "near" is 2.5 away, so a length of 2 falls short. A ray starting inside
  // reports distance 0 and a normal against its direction. The direction {5, 0} still gives 2.5:
  // distance is in world units, not in multiples of the direction's length.
  const Case cases[] = {
      {"closest of several",
       {0, 1},
       {1, 0},
       10,
       engine::LayerMask::Everything(),
       "near",
       2.5f,
       {-1, 0}},
      {"mask skips the nearer layer", {0, 1}, {1, 0}, 10, Mask({"Ground"}), "far", 5.5f, {-1, 0}},
      {"too short", {0, 1}, {1, 0}, 2, engine::LayerMask::Everything(), "-", 0, {}},
      {"down onto the ground", {0, 3}, {0, -1}, 10, Mask({"Ground"}), "ground", 3, {0, 1}},
      {"starts inside", {3, 1}, {1, 0}, 10, Mask({"Enemy"}), "near", 0, {-1, 0}},
      {"a trigger is hit by default",
       {0, 1},
       {-1, 0},
       10,
       engine::LayerMask::Everything(),
       "zone",
       2.5f,
       {1, 0}},
      {"unnormalised direction",
       {0, 1},
       {5, 0},
       10,
       engine::LayerMask::Everything(),
       "near",
       2.5f,
       {-1, 0}},
      {"zero direction", {0, 1}, {0, 0}, 10, engine::LayerMask::Everything(), "-", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit), c.hit);
    EXPECT_FLOAT_EQ(hit.distance, c.hitDistance);
    EXPECT_EQ(hit.normal, c.normal);
    if (!hit) {
      EXPECT_EQ(hit.point, Vector2());
      EXPECT_EQ(hit.fraction, 0);
    } else {
      // The fraction is relative to the length asked for: 2.5 of 10 gives 0.25.
      EXPECT_FLOAT_EQ(hit.fraction, c.hitDistance / c.distance);
    }
  }
}

TEST_F(QueriesTest, OverlapQueriesNameTheCollider) {
  EXPECT_EQ(Physics2D::OverlapPoint({3, 1})->gameObject().name(), "near");
  EXPECT_EQ(Physics2D::OverlapPoint({3, 1}, Mask({"Ground"})), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr);
  // x = 4.5 is midway between the right face of "near" (3.5) and the left face of "far" (5.5), so
  // the mask decides which one is named; the narrower box on the next line finds neither.
  EXPECT_EQ(Physics2D::OverlapBox({4.5f, 1}, {2, 1}, Mask({"Ground"}))->gameObject().name(), "far");
  EXPECT_EQ(Physics2D::OverlapBox({4.5f, 1}, {1, 1}), nullptr);
}

TEST_F(QueriesTest, TriggersAreLeftOutWhenTheProjectSaysSo) {
  // The fixture's world was set up before the settings changed, so it goes first, and its boxes
  // with it; "zone" has to be built again.
  world.reset();
  UsePhysicsSettings(R"({"queriesHitTriggers": false})");
  world = std::make_unique<engine::World>();
  Box(*world, "zone", {-3, 1}, {1, 2}, "Trigger", true);
  Box(*world, "wall", {-6, 1}, {1, 2});
  EXPECT_FALSE(Physics2D::queriesHitTriggers());
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 1}, {-1, 0}, 10)), "wall");
  EXPECT_EQ(Physics2D::OverlapPoint({-3, 1}), nullptr);
  // Takes effect on the living world: the same ray now stops at "zone" (2.5 away) instead of
  // passing through to "wall" (5.5 away).
  Physics2D::SetQueriesHitTriggers(true);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 1}, {-1, 0}, 10)), "zone");
}

TEST_F(QueriesTest, BadPhysicsSettingsAreReportedAndTheDefaultsUsed) {
  const struct {
    const char* physics;
    const char* says;
  } cases[] = {
      {R"({"ignoreLayerCollisions": [["Player", "Nowhere"]]})",
       "physics.ignoreLayerCollisions[0]: layer 'Nowhere' is not defined"},
      {R"({"queriesHitTriggers": "no"})", "physics.queriesHitTriggers: expected true or false"},
      {R"({"cellSize": -1})", "physics.cellSize: must be greater than 0"},
      {R"({"gravity": [0]})", "physics.gravity: expected [x, y]"},
      {R"({"gravityy": [0, 1]})", "physics.gravityy: unknown key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.physics);
    world.reset();
    UsePhysicsSettings(c.physics);
    // Cleared after the old world is gone and the settings are reloaded, so the single error
    // counted below, and entries()[0], belong to this row's new world.
    log.Clear();
    world = std::make_unique<engine::World>();
    Box(*world, "zone", {-3, 1}, {1, 2}, "Trigger", true);
    ASSERT_EQ(log.CountOf(engine::LogLevel::Error), 1);
    EXPECT_NE(log.entries()[0].text.find(c.says), std::string::npos) << log.entries()[0].text;
    EXPECT_NE(log.entries()[0].text.find("project.json"), std::string::npos);
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
  }
}

TEST_F(QueriesTest, AMovedObjectIsFoundAtItsNewPlaceInTheSameFrame) {
  Step();
  engine::GameObject& mover = Box(*world, "mover", {0, 10}, {1, 1}, "Player");
  EXPECT_EQ(NameOf(Physics2D::Raycast({-10, 10}, {1, 0}, 20, Mask({"Player"}))), "mover");
  // No step follows, so the next two queries must pick up the move themselves: the old place is
  // empty and the new one is filled.
  mover.transform().SetPosition({0, 20});
  EXPECT_FALSE(Physics2D::Raycast({-10, 10}, {1, 0}, 20, Mask({"Player"})));
  EXPECT_EQ(NameOf(Physics2D::Raycast({-10, 20}, {1, 0}, 20, Mask({"Player"}))), "mover");

  // A child collider follows its parent's move and scale.
  engine::GameObject& child = world->CreateGameObject("child", &mover.transform());
  child.transform().SetLocalPosition({2, 0});
  auto& box = child.AddComponent<engine::BoxCollider2D>();
  mover.transform().SetLocalScale({2, 3, 1});
  mover.transform().SetPosition({10, 20});
  // The parent's scale applies to the child's offset and to its box: x = 10 + 2 * 2 = 14, and the
  // 1 x 1 default size becomes 2 x 3, with extents (1, 1.5). Its top is then 20 + 1.5 = 21.5,
  // where the ray lands.
  EXPECT_EQ(box.bounds().center, Vector2(14, 20));
  EXPECT_EQ(box.bounds().extents, Vector2(1, 1.5f));
  const engine::RaycastHit2D hit = Physics2D::Raycast({14, 30}, {0, -1}, 20);
  EXPECT_EQ(NameOf(hit), "child");
  EXPECT_FLOAT_EQ(hit.point.y, 21.5f);
}

TEST_F(QueriesTest, ShapesFollowLayerEnabledFlagAndSizeChanges) {
  engine::GameObject& near = *world->FindByPath("near");
  auto& box = *near.GetComponent<engine::BoxCollider2D>();
  near.SetLayer(engine::LayerMask::NameToLayer("Ground"));
  Step();  // a layer change alone is seen from the next physics step
  // "far" is on Ground too, so naming "near" shows that its new layer is in use; with the old one
  // the ray would pass on to "far".
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 1}, {1, 0}, 10, Mask({"Ground"}))), "near");
  box.SetEnabled(false);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 1}, {1, 0}, 10)), "far");
  box.SetEnabled(true);
  box.SetSize({4, 2});
  // Four wide around x = 3, the box now begins at x = 1.
  EXPECT_FLOAT_EQ(Physics2D::Raycast({0, 1}, {1, 0}, 10).distance, 1);
  near.SetActive(false);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 1}, {1, 0}, 10)), "far");
}

TEST_F(QueriesTest, EdgesMakeSlopesThatRaysLandOn) {
  engine::GameObject& slope = world->CreateGameObject("slope");
  slope.transform().SetPosition({10, 0});
  auto& edge = slope.AddComponent<engine::EdgeCollider2D>();
  // Points are relative to the object, so the edge runs from (10, 0) to (14, 4) and is at y = 2
  // where x = 12. The ground ends at x = 10 and cannot take the hit. The normal leans up and to
  // the left, away from the rising side.
  edge.SetPoints({{0, 0}, {4, 4}});
  const engine::RaycastHit2D hit = Physics2D::Raycast({12, 10}, {0, -1}, 20);
  EXPECT_EQ(NameOf(hit), "slope");
  EXPECT_FLOAT_EQ(hit.point.y, 2);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-5f);
  EXPECT_EQ(edge.bounds().center, Vector2(12, 2));
  EXPECT_EQ(Physics2D::OverlapPoint({12, 2}, Mask({"Default"})), nullptr);  // edges have no inside
}

TEST_F(QueriesTest, ImpossibleGeometryIsReportedAndTheOldShapeKept) {
  engine::GameObject& slope = world->CreateGameObject("slope");
  auto& edge = slope.AddComponent<engine::EdgeCollider2D>();
  edge.SetPoints({{0, 5}, {1, 5}});
  Step();
  // One point makes no edge, so the earlier one at y = 5 must still answer the ray.
  edge.SetPoints({{0, 5}});
  EXPECT_EQ(NameOf(Physics2D::Raycast({0.5f, 10}, {0, -1}, 20)), "slope");
  ASSERT_EQ(log.CountOf(engine::LogLevel::Error), 1);
  EXPECT_NE(log.entries()[0].text.find("'slope' keeps its previous shape"), std::string::npos)
      << log.entries()[0].text;

  engine::GameObject& bad = world->CreateGameObject("bad");
  auto& broken = bad.AddComponent<engine::EdgeCollider2D>();  // added with its default points
  // Disabled first, so that the empty point list only matters when the collider is enabled again.
  broken.SetEnabled(false);
  broken.SetPoints({});
  broken.SetEnabled(true);  // the enable hook reports it; no shape, no crash
  EXPECT_FALSE(broken.registered());
  // rfind with position 0 returns 0 only if the text begins with this prefix. The last entry is
  // read because the log still holds the error about 'slope'.
  EXPECT_EQ(log.entries().back().text.rfind("Exception in OnEnable of 'bad' (EdgeCollider2D): "
                                            "CollisionWorld::AddChain: a chain needs 2",
                                            0),
            0u)
      << log.entries().back().text;
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Room made ahead for an inactive tree (a pool's instance waiting for its first spawn) changes
// nothing: its colliders take their shapes at activation, rays find them then and not before, the
// others answer as before, and such a tree may also be destroyed without ever being activated.
TEST_F(QueriesTest, CollidersPreparedAheadTakeTheirShapesAtActivation) {
  engine::GameObject& waiting = world->CreateGameObject("waiting");
  waiting.SetActive(false);
  waiting.transform().SetPosition({0, 5});
  waiting.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
  waiting.AddComponent<engine::BoxCollider2D>().SetOffset({0, 2});
  engine::GameObject& child = Box(*world, "child", {4, 5}, {1, 1});
  // Unlike the boxes added to "waiting", this collider was created on an active object; it becomes
  // inactive only through its new parent.
  child.transform().SetParent(&waiting.transform());
  engine::GameObject& doomed = world->CreateGameObject("doomed");
  doomed.SetActive(false);
  doomed.AddComponent<engine::BoxCollider2D>();

  Physics2D::PrepareColliders(waiting);
  Physics2D::PrepareColliders(waiting);  // again: only room, nothing registered twice
  Physics2D::PrepareColliders(doomed);
  // Destroyed with its room prepared but never activated; the step lets the destruction run before
  // the rays are cast.
  world->Destroy(doomed);
  world->Step();
  const auto down = [](float x) { return NameOf(Physics2D::Raycast({x, 10}, {0, -1}, 20)); };
  EXPECT_EQ(down(0), "ground");
  EXPECT_EQ(down(4), "ground");

  waiting.SetActive(true);
  EXPECT_EQ(down(0), "waiting");
  // The second box keeps its default height of 1 and is centred at 5 + 2 = 7, so its top is at
  // 7.5, and 10 - 7.5 = 2.5.
  EXPECT_EQ(Physics2D::Raycast({0, 10}, {0, -1}, 20).distance, 2.5f);  // the offset box on top
  EXPECT_EQ(down(4), "child");
  EXPECT_EQ(NameOf(Physics2D::Raycast({3, 1}, {1, 0}, 10)), "near");
  waiting.SetActive(false);
  EXPECT_EQ(down(0), "ground");
}

}  // namespace
}  // namespace physics_test

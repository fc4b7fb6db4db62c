// Ray casts against a small street: ground, a wall, a 45-degree slope, a chain roof, a trigger,
// a disabled box and a box far along the street.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/detail/CollisionWorld.h"

namespace engine {
namespace {

constexpr std::uint32_t kAll = ~0u;
constexpr float kInf = std::numeric_limits<float>::infinity();
// About 0.7071, the size of each component of a unit normal on a 45-degree face.
const float kDiag = std::sqrt(0.5f);

class RaycastTest : public ::testing::Test {
 protected:
  // Faces the expected values rest on: the ground's top is y = 0, the wall's left side is x = 4.5,
  // the slope is y = x - 6, the roof falls from (0, 4) by a third of a unit per unit of x, and the
  // far box starts at x = 99.5.
  RaycastTest() {
    ground = world.AddBox({0, -1}, {10, 1}, {.layer = 0, .user = Name("ground")});
    wall = world.AddBox({5, 2}, {0.5f, 2}, {.layer = 1, .user = Name("wall")});
    const Vector2 slopePoints[] = {{6, 0}, {10, 0}, {10, 4}};
    slope = world.AddPolygon(slopePoints, {.layer = 0, .user = Name("slope")});
    const Vector2 roofPoints[] = {{-3, 3}, {0, 4}, {3, 3}};
    roof = world.AddChain(roofPoints, {.layer = 3, .user = Name("roof")});
    zone = world.AddBox({-5, 1}, {1, 1}, {.layer = 2, .trigger = true, .user = Name("zone")});
    world.AddBox({-8, 1}, {0.5f, 0.5f}, {.layer = 0, .enabled = false, .user = Name("disabled")});
    far = world.AddBox({100, 0.5f}, {0.5f, 0.5f}, {.layer = 0, .user = Name("far")});
  }

  // The user pointer is a plain void*, so constness is cast away to store the name. NameOf casts
  // it back to const and nothing here writes through it; the literals live as long as the program.
  static void* Name(const char* name) { return const_cast<char*>(name); }
  // A hit without a user reads as "none", the same as a miss, so a shape that a table row should
  // recognise needs a name.
  static std::string NameOf(const RaycastHit& hit) {
    return hit.user ? static_cast<const char*>(hit.user) : "none";
  }

  CollisionWorld world;
  ShapeId ground, wall, slope, roof, zone, far;
};

struct RayCase {
  const char* name;
  Vector2 origin, direction;
  float distance;
  std::uint32_t mask;
  const char* expected;  // user name of the shape hit, or "none"
  // For a miss these stay zero, and the loop checks that the returned hit is zero as well.
  Vector2 point, normal;
  float hitDistance;
};

TEST_F(RaycastTest, CasesFindTheClosestHitWithPointNormalAndDistance) {
  // At x = 1 the roof is at 4 - 1/3 = 11/3. Its segment runs along (3, -1), so the unit normal is
  // (1, 3)/sqrt(10), pointing to the side the ray came from. A ray that starts inside a shape, or
  // on its face, reports its origin, distance 0 and a normal opposite to its direction. The
  // diagonal ray covers 29.5 in x and in y before it meets the far box at (99.5, 0.5). The ray
  // along (3, 1) reaches the roof's end (-3, 3) after about 6.3 units, so its 8 units do run along
  // the segment.
  const RayCase cases[] = {
      {"down onto ground", {0, 2}, {0, -1}, 5, kAll, "ground", {0, 0}, {0, 1}, 2},
      {"unnormalised direction", {0, 2}, {0, -7}, 5, kAll, "ground", {0, 0}, {0, 1}, 2},
      {"right into the nearer wall", {0, 1}, {1, 0}, 20, kAll, "wall", {4.5f, 1}, {-1, 0}, 4.5f},
      {"wall masked out, slope behind",
       {0, 1},
       {1, 0},
       20,
       kAll & ~(1u << 1),
       "slope",
       {7, 1},
       {-kDiag, kDiag},
       7},
      {"down onto the slope", {8, 5}, {0, -1}, 10, kAll, "slope", {8, 2}, {-kDiag, kDiag}, 3},
      {"up into the chain from below",
       {1, 0.5f},
       {0, 1},
       10,
       kAll,
       "roof",
       {1, 11.0f / 3},
       {-0.31622777f, -0.9486833f},
       11.0f / 3 - 0.5f},
      {"down onto the chain from above",
       {1, 6},
       {0, -1},
       10,
       kAll,
       "roof",
       {1, 11.0f / 3},
       {0.31622777f, 0.9486833f},
       6 - 11.0f / 3},
      {"running along a chain segment does not stop at it",
       {-9, 1},
       {3, 1},
       8,
       1u << 3,
       "none",
       {},
       {},
       0},
      {"left into the trigger", {0, 1}, {-1, 0}, 20, kAll, "zone", {-4, 1}, {1, 0}, 4},
      {"trigger layer masked out; disabled box is never hit",
       {0, 1},
       {-1, 0},
       20,
       kAll & ~(1u << 2),
       "none",
       {},
       {},
       0},
      {"starting inside the ground", {0, -1}, {1, 0}, 5, kAll, "ground", {0, -1}, {-1, 0}, 0},
      {"starting inside the slope", {9, 1}, {0, -1}, 5, kAll, "slope", {9, 1}, {0, 1}, 0},
      {"starting on the ground's top face", {2, 0}, {0, 1}, 5, 1u, "ground", {2, 0}, {0, -1}, 0},
      {"too short to reach", {0, 2}, {0, -1}, 1.5f, kAll, "none", {}, {}, 0},
      {"ends exactly on the surface", {0, 2}, {0, -1}, 2, kAll, "ground", {0, 0}, {0, 1}, 2},
      {"across forty cells", {20, 0.5f}, {1, 0}, 200, kAll, "far", {99.5f, 0.5f}, {-1, 0}, 79.5f},
      {"diagonal across many cells",
       {70, 30},
       {1, -1},
       100,
       kAll,
       "far",
       {99.5f, 0.5f},
       {-1, 0},
       29.5f * std::sqrt(2.0f)},
      {"unbounded", {20, 0.5f}, {1, 0}, kInf, kAll, "far", {99.5f, 0.5f}, {-1, 0}, 79.5f},
      {"towards nothing", {20, 0.5f}, {-1, 5}, kInf, kAll, "none", {}, {}, 0},
      {"zero direction", {0, 2}, {0, 0}, 5, kAll, "none", {}, {}, 0},
      {"direction too small to normalise", {0, 2}, {0, -1e-20f}, 5, kAll, "none", {}, {}, 0},
      {"tiny but usable direction", {0, 2}, {0, -1e-12f}, 5, kAll, "ground", {0, 0}, {0, 1}, 2},
      {"negative distance", {0, 2}, {0, -1}, -5, kAll, "none", {}, {}, 0},
      {"zero distance", {0, -1}, {0, -1}, 0, kAll, "none", {}, {}, 0},
      {"NaN distance", {0, 2}, {0, -1}, std::nanf(""), kAll, "none", {}, {}, 0},
      {"NaN origin", {std::nanf(""), 2}, {0, -1}, 5, kAll, "none", {}, {}, 0},
      {"empty mask", {0, 2}, {0, -1}, 5, 0, "none", {}, {}, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RaycastHit hit = world.Raycast(c.origin, c.direction, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit), c.expected);
    EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
    // Fraction is the hit distance over the requested length, for example 2 / 5 = 0.4. An
    // unbounded ray has no such ratio and reports 0, as does a miss.
    const float fraction = hit && std::isfinite(c.distance) ? c.hitDistance / c.distance : 0.0f;
    EXPECT_NEAR(hit.fraction, fraction, 1e-5f);
    // Converting the hit to bool must agree with whether its shape id is set.
    EXPECT_EQ(static_cast<bool>(hit), static_cast<bool>(hit.shape));
  }
}

TEST_F(RaycastTest, HitNamesTheShapeAndItsUser) {
  const RaycastHit hit = world.Raycast({0, 1}, {1, 0}, 20, kAll);
  EXPECT_EQ(hit.shape, wall);
  EXPECT_EQ(hit.user, world.User(wall));
}

TEST_F(RaycastTest, TriggersAreSkippedWhenQueriesDoNotHitThem) {
  world.SetQueriesHitTriggers(false);
  EXPECT_FALSE(world.Raycast({0, 1}, {-1, 0}, 20, kAll));
  // This ray starts at the zone's centre with a mask for the zone's layer alone. With triggers on
  // it would be a hit at distance 0, so the filter must also cover the starting-inside case.
  EXPECT_FALSE(world.Raycast({-5, 1}, {0, 1}, 20, 1u << 2)) << "not even from inside";
  world.SetQueriesHitTriggers(true);
  EXPECT_EQ(world.Raycast({0, 1}, {-1, 0}, 20, kAll).shape, zone);
}

TEST_F(RaycastTest, DisablingAndEnablingTakesEffectAtOnce) {
  world.SetEnabled(wall, false);
  // With the wall out of the way the same ray carries on to the slope at x = 7, so the disabled
  // shape neither hits nor blocks.
  EXPECT_EQ(world.Raycast({0, 1}, {1, 0}, 20, kAll).shape, slope);
  world.SetEnabled(wall, true);
  EXPECT_EQ(world.Raycast({0, 1}, {1, 0}, 20, kAll).shape, wall);
}

TEST_F(RaycastTest, LayerAndTriggerChangesInPlaceAreSeenAtOnce) {
  world.SetLayer(wall, 5);
  EXPECT_EQ(world.Raycast({0, 1}, {1, 0}, 20, 1u << 5).shape, wall);
  // The old layer bit must stop matching as well; a layer remembered from when the shape was added
  // would still hit here.
  EXPECT_FALSE(world.Raycast({0, 1}, {1, 0}, 20, 1u << 1));
  world.SetQueriesHitTriggers(false);
  // The order matters: triggers are already excluded from queries, so turning the wall into one
  // hides it from a ray that hit it just before.
  world.SetTrigger(wall, true);
  EXPECT_FALSE(world.Raycast({0, 1}, {1, 0}, 20, 1u << 5));
  world.SetTrigger(wall, false);
  EXPECT_EQ(world.Raycast({0, 1}, {1, 0}, 20, 1u << 5).shape, wall);
}

TEST_F(RaycastTest, SmallMoveWithinTheSameCellsUpdatesTheHitPoint) {
  world.SetBox(wall, {5.3f, 2}, {0.5f, 2});
  // The left face is the centre minus the half width: 5.3 - 0.5 = 4.8, and 4.7 after the shift by
  // -0.1. The cells stay the same, so the hit has to come from the updated geometry.
  EXPECT_NEAR(world.Raycast({0, 1}, {1, 0}, 20, kAll).point.x, 4.8f, 1e-5f);
  world.Translate(wall, {-0.1f, 0});
  EXPECT_NEAR(world.Raycast({0, 1}, {1, 0}, 20, kAll).point.x, 4.7f, 1e-5f);
}

TEST_F(RaycastTest, MovedShapeIsFoundAtItsNewPlaceOnly) {
  world.Translate(far, {50, 10});  // now centred at (150, 10.5)
  // The ray ends at y = 1, exactly the top of the box before the move. Ending on a surface counts
  // as a hit, so an entry left at the old place would show up.
  EXPECT_FALSE(world.Raycast({100, 5}, {0, -1}, 4, kAll)) << "old place";
  EXPECT_EQ(world.Raycast({150, 20}, {0, -1}, 20, kAll).shape, far);
  // SetBox replaces both centre and half size: the shelf covers x 10 to 50 and its top is 40 + 0.5
  // = 40.5. The three rays below test it near both ends and in between.
  world.SetBox(far, {30, 40}, {20, 0.5f});  // a long shelf over many cells
  EXPECT_FALSE(world.Raycast({150, 20}, {0, -1}, 20, kAll));
  for (float x : {11.0f, 25.0f, 49.0f}) {
    const RaycastHit hit = world.Raycast({x, 50}, {0, -1}, 20, kAll);
    EXPECT_EQ(hit.shape, far) << x;
    EXPECT_NEAR(hit.point.y, 40.5f, 1e-5f);
  }
}

TEST_F(RaycastTest, ShapeSpanningCellsShadowsSmallerOnesBehindIt) {
  const ShapeId shelf = world.AddBox({50, 10}, {40, 1});
  const ShapeId post = world.AddBox({30, 10}, {0.5f, 2});  // pokes above the shelf at x = 30
  // The post's top is y = 12 and the shelf's is 11, so the hits lie 3 and 4 units down. The shelf
  // has the lower slot, yet the nearer post must win: slot order settles ties and not distances.
  EXPECT_EQ(world.Raycast({30, 15}, {0, -1}, 10, kAll).shape, post);
  EXPECT_EQ(world.Raycast({40, 15}, {0, -1}, 10, kAll).shape, shelf);
  EXPECT_EQ(world.Raycast({89, 15}, {0, -1}, 10, kAll).shape, shelf);
}

TEST_F(RaycastTest, EquallyCloseShapesGoToTheLowerSlot) {
  // Two identical boxes give equal hit distances, which makes the slot the deciding factor;
  // removing the first shows that the second was hit by the same ray all along.
  const ShapeId first = world.AddBox({0, 20}, {1, 1});
  const ShapeId second = world.AddBox({0, 20}, {1, 1});
  EXPECT_EQ(world.Raycast({0, 25}, {0, -1}, 10, kAll).shape, first);
  world.Remove(first);
  EXPECT_EQ(world.Raycast({0, 25}, {0, -1}, 10, kAll).shape, second);
}

TEST(RaycastGridTest, HugeShapeBeyondTheCellLimitIsStillHit) {
  // With cells of 0.5 the 400-unit box would cover about 800 by 800 cells.
  CollisionWorld world({.cellSize = 0.5f});
  const ShapeId huge = world.AddBox({0, 0}, {200, 200});  // far more cells than one shape may take
  const ShapeId small = world.AddBox({300, 0}, {1, 1});
  EXPECT_EQ(world.Raycast({-250, 0}, {1, 0}, 100, kAll).shape, huge);
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 100, kAll).distance, 0.0f);
  // The huge box ends at x = 200, behind this origin, so it must not hide the small one, whose
  // near face is at x = 299.
  EXPECT_EQ(world.Raycast({250, 0}, {1, 0}, 100, kAll).shape, small);
  world.Remove(huge);
  // Removal has to work for the oversized shape too, or this ray would still meet its face at x =
  // -200.
  EXPECT_FALSE(world.Raycast({-250, 0}, {1, 0}, 100, kAll));
}

}  // namespace
}  // namespace engine

/*
 * Tests how shapes are created, changed, refused and removed, and what callers are told when
 * something is wrong. Most failures go through one helper that runs an action and looks for
 * expected words in the exception's message. The error tests then look at the world again, since a
 * refused call must leave the existing shapes as they were. The remaining tests cover the winding
 * of stored polygons, bounds, and the symmetric layer matrix.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/detail/CollisionWorld.h"

namespace engine {
namespace {

::testing::AssertionResult ThrowsWith(const std::function<void()>& f, const std::string& words) {
  try {
    f();
  } catch (const std::exception& e) {
    // A substring is enough, so a case may give the whole message or just the part that matters.
    // Exceptions not derived from std::exception pass through to the test framework.
    if (std::string(e.what()).find(words) != std::string::npos)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "message \"" << e.what() << "\" lacks \"" << words << "\"";
  }
  return ::testing::AssertionFailure() << "nothing thrown";
}

TEST(ShapeLifecycleTest, StaleAndNullIdsAreCaughtByEveryOperation) {
  CollisionWorld world;
  const ShapeId old = world.AddBox({0, 0}, {1, 1});
  ASSERT_TRUE(world.Remove(old));
  // The new shape takes the freed slot, so the old id now points at a live neighbour and differs
  // from it in generation alone. That is the dangerous case: a check of the index by itself would
  // let the old id change the new shape.
  const ShapeId reused = world.AddBox({5, 5}, {1, 1});
  ASSERT_EQ(reused.index, old.index);
  ASSERT_NE(reused.generation, old.generation);
  const Vector2 points[] = {{0, 0}, {1, 0}, {0, 1}};

  // Each operation takes the id as a parameter, so the same call can be made with the stale id and
  // with the null one.
  const std::pair<const char*, std::function<void(ShapeId)>> operations[] = {
      {"SetBox",
       [&](ShapeId id) {
         world.SetBox(id, {0, 0}, {1, 1});
       }},
      {"SetPoints", [&](ShapeId id) { world.SetPoints(id, points); }},
      {"Translate",
       [&](ShapeId id) {
         world.Translate(id, {1, 0});
       }},
      {"SetEnabled", [&](ShapeId id) { world.SetEnabled(id, false); }},
      {"SetLayer", [&](ShapeId id) { world.SetLayer(id, 3); }},
      {"SetTrigger", [&](ShapeId id) { world.SetTrigger(id, true); }},
      {"SetUser", [&](ShapeId id) { world.SetUser(id, nullptr); }},
      {"GetBounds", [&](ShapeId id) { world.GetBounds(id); }},
      {"User", [&](ShapeId id) { world.User(id); }},
      {"Layer", [&](ShapeId id) { world.Layer(id); }},
  };
  for (const auto& [name, operation] : operations) {
    const auto& run = operation;  // clang 14 lambdas cannot capture structured bindings
    // SetPoints must report the stale id too, although the slot now holds a box, which it would
    // refuse for another reason. The id is therefore checked before the kind of shape.
    EXPECT_TRUE(ThrowsWith([&] { run(old); }, std::string("CollisionWorld::") + name +
                                                  ": shape id 0 (generation 1) is stale"));
    EXPECT_TRUE(ThrowsWith([&] { run(ShapeId{}); }, "is null")) << name;
  }
  // IsValid and Remove are the tolerant calls: they answer false for a stale id where the
  // operations above throw.
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_FALSE(world.Remove(old)) << "removing twice is harmless";
  EXPECT_TRUE(world.IsValid(reused));
  EXPECT_EQ(world.GetBounds(reused).center, (Vector2{5, 5})) << "the newcomer was not touched";
}

TEST(ShapeLifecycleTest, BadInputIsRefusedWithItsReasonAndChangesNothing) {
  CollisionWorld world;
  const ShapeId box = world.AddBox({0, 0}, {1, 1});
  const Vector2 tri[] = {{0, 0}, {2, 0}, {0, 2}};
  const ShapeId poly = world.AddPolygon(tri);
  // Walking these points turns left at (4, 0) but right at (1, 1), which is why the message names
  // point 2.
  const Vector2 concave[] = {{0, 0}, {4, 0}, {1, 1}, {0, 4}};
  const Vector2 two[] = {{0, 0}, {1, 0}};
  const Vector2 nine[] = {{0, 0}, {1, 0}, {2, 1}, {3, 3}, {2, 5}, {1, 6}, {0, 6}, {-1, 5}, {-1, 1}};
  // Edge 0 is 0.001 long, below the 0.01 limit.
  const Vector2 sliver[] = {{0, 0}, {0.001f, 0}, {0, 1}};
  // The first three points lie on one line. Strict convexity refuses a turn of zero, here at point
  // 1.
  const Vector2 straight[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
  // Base 1 and height 0.00005 give an area of 2.5e-05. The edges are long enough and the corners
  // turn the right way, so the area limit is what refuses it.
  const Vector2 flat[] = {{0, 0}, {1, 0}, {0.5f, 0.00005f}};
  const Vector2 one[] = {{0, 0}};
  const Vector2 holey[] = {{0, 0}, {NAN, 1}};

  // The messages name shapes by slot: the box is 0 and the polygon 1, in the order they were added
  // above.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] {
         world.AddBox({0, 0}, {-1, 1});
       },
       "AddBox: box half size (-1, 1) is negative"},
      {[&] {
         world.AddBox({INFINITY, 0}, {1, 1});
       },
       "AddBox: box centre (inf, 0) or half size (1, 1) is not finite"},
      {[&] {
         world.AddBox({0, 0}, {1, 1}, {.layer = 32});
       },
       "AddBox: layer 32 is outside 0..31"},
      {[&] { world.AddPolygon(concave); }, "AddPolygon: polygon is not strictly convex at point 2"},
      {[&] { world.AddPolygon(straight); }, "polygon is not strictly convex at point 1"},
      {[&] { world.AddPolygon(two); }, "AddPolygon: a polygon needs 3 to 8 points, got 2"},
      {[&] { world.AddPolygon(nine); }, "a polygon needs 3 to 8 points, got 9"},
      {[&] { world.AddPolygon(sliver); }, "polygon edge 0 is shorter than 0.01 units"},
      {[&] { world.AddPolygon(flat); }, "polygon area 2.5e-05 is below 0.0001 square units"},
      {[&] { world.AddChain(one); }, "AddChain: a chain needs 2"},
      {[&] { world.AddChain(holey); }, "chain point 1 is not finite"},
      {[&] { world.SetPoints(poly, concave); }, "SetPoints: polygon is not strictly convex"},
      {[&] { world.SetPoints(box, tri); }, "SetPoints: shape 0 is a box; use SetBox"},
      {[&] {
         world.SetBox(poly, {0, 0}, {1, 1});
       },
       "SetBox: shape 1 is a polygon, not a box"},
      {[&] {
         world.SetBox(box, {0, 0}, {NAN, 1});
       },
       "SetBox: box centre"},
      {[&] {
         world.Translate(box, {INFINITY, 0});
       },
       "Translate: moving shape 0 by (inf, 0) leaves finite space"},
      {[&] { world.SetLayer(box, -1); }, "SetLayer: layer -1 is outside 0..31"},
  };
  for (const auto& [operation, words] : cases) EXPECT_TRUE(ThrowsWith(operation, words));

  // The count is still the two shapes added at the start, so no refused Add call left a shape
  // behind.
  EXPECT_EQ(world.ShapeCount(), 2u);
  EXPECT_EQ(world.GetBounds(box).center, (Vector2{0, 0}));
  EXPECT_EQ(world.GetBounds(box).extents, (Vector2{1, 1}));
  EXPECT_EQ(world.GetBounds(poly).extents, (Vector2{1, 1}));
  EXPECT_EQ(world.Layer(box), 0);
  // The point lies in the triangle as well, since 0.5 + 0.5 is less than 2; the box is returned
  // because its slot is lower.
  EXPECT_EQ(world.OverlapPoint({0.5f, 0.5f}, ~0u), box)
      << "the grid still holds the box where it was";
  EXPECT_TRUE(ThrowsWith([] { CollisionWorld w({.cellSize = 0}); },
                         "cell size 0 must be finite and positive"));
}

TEST(ShapeLifecycleTest, ClockwisePolygonIsStoredCounterClockwiseWithOutwardNormals) {
  CollisionWorld world;
  // The cross product of the first two edges, (0, 2) and (2, -2), is -4, so the input really is
  // clockwise.
  const Vector2 clockwise[] = {{0, 0}, {0, 2}, {2, 0}};
  const ShapeId id = world.AddPolygon(clockwise);
  const RaycastHit hit = world.Raycast({3, 3}, {-1, -1}, 10, ~0u);
  EXPECT_EQ(hit.shape, id);
  // The ray meets the long side x + y = 2 at (1, 1), where the outward unit normal is about
  // (0.707, 0.707). Normals computed from the unturned order would point inwards.
  EXPECT_GT(hit.normal.x, 0.7f);
  EXPECT_GT(hit.normal.y, 0.7f);
  const auto p = world.Geometry(id).points();
  const Vector2 e1 = p[1] - p[0], e2 = p[2] - p[1];
  EXPECT_GT(e1.x * e2.y - e1.y * e2.x, 0) << "counter-clockwise";
}

TEST(ShapeLifecycleTest, BoundsFollowEveryKindOfShape) {
  CollisionWorld world;
  const Vector2 steps[] = {{-2, 1}, {0, 3}, {4, 2}};
  const ShapeId chain = world.AddChain(steps);
  // The points span x -2 to 4 and y 1 to 3, so the centre is (1, 2) and the half sizes are (3, 1).
  // The middle point sets the upper limit, so looking at the ends alone would not do.
  EXPECT_EQ(world.GetBounds(chain).center, (Vector2{1, 2}));
  EXPECT_EQ(world.GetBounds(chain).extents, (Vector2{3, 1}));
  world.Translate(chain, {1, -1});
  EXPECT_EQ(world.GetBounds(chain).center, (Vector2{2, 1}));
  EXPECT_EQ(world.Kind(chain), ShapeKind::Chain);
}

TEST(LayerMatrixTest, IsSymmetricAndChecksLayers) {
  LayerMatrix m;
  // A new matrix lets layers collide until told otherwise.
  EXPECT_TRUE(m.Collides(0, 31));
  m.SetCollides(3, 5, false);
  EXPECT_FALSE(m.Collides(5, 3));
  EXPECT_TRUE(m.Collides(3, 3));
  // The mask replaces the whole row of layer 7, leaving layers 7 and 9. Bit 7 of the other rows
  // has to follow, or the answer would depend on the order of the arguments.
  m.SetCollisionMask(7, (1u << 7) | (1u << 9));
  EXPECT_TRUE(m.Collides(9, 7));
  EXPECT_FALSE(m.Collides(0, 7));
  EXPECT_EQ(m.CollisionMask(7), (1u << 7) | (1u << 9));
  EXPECT_EQ(m.CollisionMask(0) & (1u << 7), 0u) << "the column follows the row";
  EXPECT_TRUE(
      ThrowsWith([&] { m.Collides(0, 32); }, "LayerMatrix::Collides: layer 32 is outside 0..31"));
  EXPECT_TRUE(ThrowsWith([&] { m.SetCollides(-1, 0, true); }, "layer -1"));
}

}  // namespace
}  // namespace engine

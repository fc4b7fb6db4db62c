/*
 * Checks point and box overlap queries against a fixed set of shapes on separate layers. The
 * fixture builds that set afresh for each test, and two tables then run the single-result and the
 * collect-all query on the same input, so the two must agree. A further pair of tests changes the
 * world first, to pin down how triggers are filtered and which shape counts as first.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/detail/CollisionWorld.h"

namespace engine {
namespace {

constexpr std::uint32_t kAll = ~0u;

class OverlapTest : public ::testing::Test {
 public:  // the case tables name the shapes by member pointer
  // Shapes are added in slot order, which is also the order the collect-all results are compared
  // in. AddBox takes a centre and half sizes, so the crate spans -1 to 1 on both axes.
  OverlapTest() {
    crate = world.AddBox({0, 0}, {1, 1}, {.layer = 0});
    const Vector2 wedge[] = {{2, 0}, {6, 0}, {6, 4}};  // slope rising to the right
    ramp = world.AddPolygon(wedge, {.layer = 1});
    const Vector2 wire[] = {{-6, 3}, {-2, 3}};
    cable = world.AddChain(wire, {.layer = 2});
    zone = world.AddBox({0, 5}, {1, 1}, {.layer = 3, .trigger = true});
    off = world.AddBox({-5, -5}, {1, 1}, {.layer = 0, .enabled = false});
  }

  CollisionWorld world;
  ShapeId crate, ramp, cable, zone, off;
};

struct PointCase {
  const char* name;
  Vector2 point;
  std::uint32_t mask;
  ShapeId OverlapTest::*expected;  // null member: nothing
};

TEST_F(OverlapTest, PointCases) {
  const PointCase cases[] = {
      {"inside a box", {0.5f, 0.5f}, kAll, &OverlapTest::crate},
      {"on a box's corner", {1, 1}, kAll, &OverlapTest::crate},
      {"just outside a box", {1.001f, 0}, kAll, nullptr},
      {"inside the wedge", {5, 1}, kAll, &OverlapTest::ramp},
      {"in the wedge's bounds, above its slope", {3, 3}, kAll, nullptr},
      {"on the wedge's slope", {4, 2}, kAll, &OverlapTest::ramp},
      {"on a chain: no interior", {-4, 3}, kAll, nullptr},
      {"inside a trigger", {0, 5}, kAll, &OverlapTest::zone},
      {"inside a disabled box", {-5, -5}, kAll, nullptr},
      {"layer outside the mask", {5, 1}, ~(1u << 1), nullptr},
      {"not finite", {NAN, 0}, kAll, nullptr},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A null member pointer must not be dereferenced, so it is turned into the null id, which is
    // also what OverlapPoint returns for no hit.
    const ShapeId expected = c.expected ? this->*c.expected : ShapeId{};
    EXPECT_EQ(world.OverlapPoint(c.point, c.mask), expected);
    // The bogus id shows that the query replaces the old contents of the vector; appending would
    // leave it in front and fail the comparison.
    std::vector<ShapeId> all{ShapeId{99, 99}};
    world.OverlapPointAll(c.point, c.mask, all);
    EXPECT_EQ(all, expected ? std::vector<ShapeId>{expected} : std::vector<ShapeId>{});
  }
}

struct BoxCase {
  const char* name;
  Vector2 center, size;
  std::uint32_t mask;
  std::vector<ShapeId OverlapTest::*> expected;  // in slot order
};

TEST_F(OverlapTest, BoxCases) {
  // The size here is a full width: centre x 2 with width 2 starts at x = 1, exactly on the crate's
  // side, and touching counts. The slope is y = x - 2, so the box around (3, 2) meets it with its
  // corner (3.5, 1.5).
  const BoxCase cases[] = {
      {"covering everything",
       {0, 0},
       {40, 40},
       kAll,
       {&OverlapTest::crate, &OverlapTest::ramp, &OverlapTest::cable, &OverlapTest::zone}},
      {"touching the crate's side", {2, 0}, {2, 1}, ~(1u << 1), {&OverlapTest::crate}},
      {"crossing the chain", {-4, 3}, {0.5f, 0.5f}, kAll, {&OverlapTest::cable}},
      {"a point-sized box on the chain", {-4, 3}, {0, 0}, kAll, {&OverlapTest::cable}},
      {"in the wedge's bounds, above its slope", {2.5f, 3.5f}, {1, 1}, kAll, {}},
      {"poking into the slope", {3, 2}, {1, 1}, kAll, {&OverlapTest::ramp}},
      {"over the disabled box only", {-5, -5}, {1, 1}, kAll, {}},
      {"masked to the trigger's layer", {0, 0}, {40, 40}, 1u << 3, {&OverlapTest::zone}},
      {"negative size", {0, 0}, {-2, 2}, kAll, {}},
      {"not finite", {0, 0}, {INFINITY, 2}, kAll, {}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ShapeId> expected;
    for (auto member : c.expected) expected.push_back(this->*member);
    std::vector<ShapeId> all{ShapeId{99, 99}};
    world.OverlapBoxAll(c.center, c.size, c.mask, all);
    EXPECT_EQ(all, expected);
    // The single query must return the front of the full list, or the null id when the list is
    // empty.
    EXPECT_EQ(world.OverlapBox(c.center, c.size, c.mask),
              expected.empty() ? ShapeId{} : expected.front());
  }
}

TEST_F(OverlapTest, TriggersAreLeftOutWhenQueriesDoNotHitThem) {
  world.SetQueriesHitTriggers(false);
  EXPECT_FALSE(world.OverlapPoint({0, 5}, kAll));
  EXPECT_FALSE(world.OverlapBox({0, 5}, {1, 1}, kAll));
}

TEST_F(OverlapTest, FirstIsTheLowestSlotEvenWhenASlotIsReused) {
  const ShapeId later = world.AddBox({0, 0}, {0.5f, 0.5f});
  EXPECT_EQ(world.OverlapPoint({0, 0}, kAll), crate);
  world.Remove(crate);
  EXPECT_EQ(world.OverlapPoint({0, 0}, kAll), later);
  // Now the newest shape has the lowest slot and wins over the older one, so first means slot
  // order and not age.
  const ShapeId reused = world.AddBox({0, 0}, {0.5f, 0.5f});  // takes the crate's old slot
  EXPECT_EQ(reused.index, crate.index);
  EXPECT_EQ(world.OverlapPoint({0, 0}, kAll), reused);
}

}  // namespace
}  // namespace engine

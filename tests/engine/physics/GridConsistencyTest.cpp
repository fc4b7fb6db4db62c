// The grid is only an index: every query must answer exactly what testing each shape one by one
// answers, whatever the cell size, including shapes too big for the grid and moved shapes.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/detail/CollisionWorld.h"

namespace engine {
namespace {

// The parameter is the grid's cell size. Each test runs once per size, against a reference that
// tests the shapes one by one.
class GridConsistencyTest : public ::testing::TestWithParam<float> {
 protected:
  // The fixed seed gives each test and cell size the same shapes, so a difference in answers comes
  // from the grid. Reordering the random draws changes the whole scene.
  void SetUp() override {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> x(-30, 30), y(-10, 10), size(0.05f, 3), unit(0, 1);
    for (int i = 0; i < 300; ++i) {
      // Spreads the shapes over layers 0 to 3 and mixes in triggers and disabled shapes, so that
      // queries have something to filter.
      const ShapeOptions options{.layer = i % 4, .trigger = i % 11 == 0, .enabled = i % 13 != 0};
      const Vector2 c{x(rng), y(rng)};
      if (i % 3 == 0) {
        // A convex polygon: points on an ellipse at sorted angles.
        const int n = 3 + i % 6;
        const float radius = size(rng) + 0.2f;
        std::vector<Vector2> points;
        for (int k = 0; k < n; ++k) {
          // Each angle is shifted by less than half a step, so the angles stay in ascending order.
          // As i is a multiple of 3 here, n is either 3 or 6.
          const float a = (k + 0.5f * unit(rng)) * 2 * Mathf::PI / n;
          points.push_back(c + Vector2{std::cos(a) * 2 * radius, std::sin(a) * radius});
        }
        shapes.push_back(world.AddPolygon(points, options));
      } else if (i % 3 == 1) {
        const Vector2 points[] = {c, c + Vector2{size(rng), size(rng) - 1.5f},
                                  c + Vector2{2 * size(rng) + 0.5f, 0}};
        shapes.push_back(world.AddChain(points, options));
      } else {
        shapes.push_back(world.AddBox(c, {size(rng), size(rng)}, options));
      }
    }
    shapes.push_back(
        world.AddBox({0, 0}, {400, 0.25f}));  // past the per-shape cell limit at small cells
    // Moves every seventh shape by up to 9 across and 3 up or down, which leaves stale entries
    // behind if the grid does not follow a moved shape.
    for (std::size_t i = 0; i < shapes.size(); i += 7)
      world.Translate(shapes[i], {x(rng) * 0.3f, y(rng) * 0.3f});
    // The removed ids stay in the list on purpose, so later loops must go through Queryable before
    // they touch a shape's geometry.
    for (std::size_t i = 5; i < shapes.size(); i += 50) world.Remove(shapes[i]);
  }

  bool Queryable(ShapeId id, std::uint32_t mask) const {
    // Validity is tested first, because the other two calls would otherwise be asked about a
    // removed shape. The shift brings the layer's bit to the lowest place: mask 0101 lets layers 0
    // and 2 through and stops 1 and 3.
    return world.IsValid(id) && world.IsEnabled(id) && ((mask >> world.Layer(id)) & 1u);
  }

  CollisionWorld world{{.cellSize = GetParam()}};
  std::vector<ShapeId> shapes;
};

TEST_P(GridConsistencyTest, RaycastMatchesTestingEveryShape) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> x(-35, 35), y(-12, 12), angle(0, 2 * Mathf::PI),
      length(0.5f, 40);
  for (int r = 0; r < 3000; ++r) {
    const Vector2 origin{x(rng), y(rng)};
    const float a = angle(rng);
    const Vector2 dir{std::cos(a), std::sin(a)};
    const float distance = length(rng);
    const std::uint32_t mask = r % 5 == 0 ? 0b0101u : ~0u;

    ShapeId expected;
    float best = distance;
    for (const ShapeId id : shapes) {
      RayContact contact;
      // Passing best as the length limit means that, after the first hit, only shapes at least as
      // near can still answer.
      if (!Queryable(id, mask) ||
          !world.Geometry(id).Raycast(PreparedRay(origin, dir), best, contact))
        continue;
      // At equal distance the lower index wins, which makes the answer independent of the order in
      // which cells are visited. The null check lets in a first hit lying exactly at the full
      // distance.
      if (contact.distance < best || expected.IsNull() || id.index < expected.index) {
        best = contact.distance;
        expected = id;
      }
    }
    const RaycastHit hit = world.Raycast(origin, dir, distance, mask);
    // On a miss both sides are null ids, so this also catches a hit that should not be there.
    ASSERT_EQ(hit.shape, expected) << "ray " << r;
    if (hit) {
      ASSERT_FLOAT_EQ(hit.distance, best) << "ray " << r;
    }
  }
}

// A batch only narrows where a ray looks: each ray answers field for field what it answers alone,
// whether it lies inside the batch's rectangle (parallel rays of a side, as a mover casts them),
// reaches out of it, asks for layers the batch left out, or comes after the world changed.
TEST_P(GridConsistencyTest, BatchedRaysAnswerExactlyAsSingleRays) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(-35, 35), y(-12, 12), extent(0, 4), unit(0, 1);
  const auto same = [](const RaycastHit& a, const RaycastHit& b) {
    return a.shape == b.shape && a.user == b.user && a.point == b.point && a.normal == b.normal &&
           a.distance == b.distance && a.fraction == b.fraction;
  };
  int inside = 0;
  for (int round = 0; round < 600; ++round) {
    const Vector2 min{x(rng), y(rng)}, max = min + Vector2{extent(rng), extent(rng)};
    const std::uint32_t batchMask = round % 3 == 0 ? 0b0011u : ~0u;
    const std::uint64_t batch = world.BeginBatch(min, max, batchMask);
    ASSERT_NE(batch, 0u);
    if (round % 50 == 7)  // the world changes after the batch began
      for (const ShapeId id : shapes)
        if (world.IsValid(id)) world.Translate(id, {round % 100 == 7 ? 0.5f : -0.5f, 0.25f});
    for (int r = 0; r < 10; ++r) {
      // Eight rays across the rectangle towards +x, -x, +y or -y, ending inside it; then one
      // reaching past its edge and one asking for every layer.
      const int axis = r % 4;
      const float t = static_cast<float>(r % 8) / 7;
      const Vector2 dir = axis == 0   ? Vector2{1, 0}
                          : axis == 1 ? Vector2{-1, 0}
                          : axis == 2 ? Vector2{0, 1}
                                      : Vector2{0, -1};
      const Vector2 origin{axis < 2 ? (axis == 0 ? min.x : max.x) : min.x + (max.x - min.x) * t,
                           axis < 2 ? min.y + (max.y - min.y) * t : (axis == 2 ? min.y : max.y)};
      const float span = axis < 2 ? max.x - min.x : max.y - min.y;
      float length = span * unit(rng) + 1e-3f;
      std::uint32_t mask = round % 5 == 0 ? 0b0001u : batchMask;
      if (r == 8) length = span + 2;
      if (r == 9) mask = ~0u;
      const RaycastHit alone = world.Raycast(origin, dir, length, mask);
      const RaycastHit batched = world.RaycastInBatch(batch, origin, dir, length, mask);
      ASSERT_TRUE(same(alone, batched)) << "round " << round << ", ray " << r;
      inside += static_cast<bool>(alone) && r < 8;
    }
    // A batch that is not the latest is cast ray by ray, still with the same answers.
    world.BeginBatch(max, max + Vector2{1, 1}, batchMask);
    const RaycastHit alone = world.Raycast(min, {1, 0}, max.x - min.x + 1e-3f, batchMask);
    ASSERT_TRUE(
        same(alone, world.RaycastInBatch(batch, min, {1, 0}, max.x - min.x + 1e-3f, batchMask)));
  }
  EXPECT_GT(inside, 300) << "the rays inside the batches should hit often";
  EXPECT_EQ(world.BeginBatch({0, 0}, {-1, 1}, ~0u), 0u) << "an inverted rectangle is no batch";
  world.BeginBatch({500, 500}, {501, 501}, ~0u);
  EXPECT_EQ(world.BatchSize(), 0u);
}

TEST_P(GridConsistencyTest, OverlapQueriesMatchTestingEveryShape) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-35, 35), y(-12, 12), size(0, 6);
  std::vector<ShapeId> found, expected;
  for (int q = 0; q < 1000; ++q) {
    const Vector2 center{x(rng), y(rng)}, boxSize{size(rng), size(rng)};
    ShapeGeometry box;
    // SetBox takes half sizes while the overlap queries take full ones, hence the factor of 0.5.
    box.SetBox(center, boxSize * 0.5f);
    expected.clear();
    for (const ShapeId id : shapes)
      if (Queryable(id, ~0u) && world.Geometry(id).Overlaps(box)) expected.push_back(id);
    world.OverlapBoxAll(center, boxSize, ~0u, found);
    // Comparing whole vectors also fixes the order: results come in the order the shapes were
    // created, without duplicates.
    ASSERT_EQ(found, expected) << "box " << q;
    // The single-result query has to agree with the first entry of the full list, or return a null
    // id when that is empty.
    ASSERT_EQ(world.OverlapBox(center, boxSize, ~0u),
              expected.empty() ? ShapeId{} : expected.front());

    expected.clear();
    for (const ShapeId id : shapes)
      if (Queryable(id, ~0u) && world.Geometry(id).ContainsPoint(center)) expected.push_back(id);
    world.OverlapPointAll(center, ~0u, found);
    ASSERT_EQ(found, expected) << "point " << q;
  }
}

// The grid's window follows a street that runs on, and a shape far from all others still answers.
TEST_P(GridConsistencyTest, AStreetRunningOnAndAFarShapeAreFound) {
  std::vector<ShapeId> street;
  for (int i = 0; i < 300; ++i) {
    const float x = 40.0f + 6.0f * static_cast<float>(i);
    street.push_back(world.AddBox({x, 100}, {2, 0.5f}));
    // Keeps the newest 20 pieces. At piece 20, for example, x is 160 and piece 0 at x = 40 has
    // just been removed, which is where the second ray looks.
    if (street.size() > 20) {
      world.Remove(street.front());
      street.erase(street.begin());
    }
    const RaycastHit down = world.Raycast({x, 105}, {0, -1}, 10, ~0u);
    ASSERT_TRUE(down) << "piece " << i;
    EXPECT_EQ(down.shape, street.back()) << "piece " << i;
    EXPECT_FALSE(world.Raycast({x - 6.0f * 20, 105}, {0, -1}, 10, ~0u)) << "removed piece " << i;
  }
  // The 800-wide box at height 0 was neither moved nor removed in SetUp, so this ray must hit
  // something.
  EXPECT_TRUE(world.Raycast({0, 30}, {0, -1}, 50, ~0u));  // the first shapes are still there
  const ShapeId far = world.AddBox({3e5f, 0}, {1, 1});
  const RaycastHit hit = world.Raycast({3e5f, 5}, {0, -1}, 10, ~0u);
  EXPECT_EQ(hit.shape, far);
  EXPECT_EQ(world.OverlapPoint({3e5f, 0}, ~0u), far);
  world.SetBox(far, {3e5f, 2}, {1, 1});
  // The box now reaches up to 3, so the ray from 5 meets it after 2. The old place would have
  // given 4.
  EXPECT_NEAR(world.Raycast({3e5f, 5}, {0, -1}, 10, ~0u).distance, 2, 1e-3f);
  world.Remove(far);
  EXPECT_FALSE(world.Raycast({3e5f, 5}, {0, -1}, 10, ~0u));
}

// At 0.3 the widest box spans over 2600 cells in a row, at 7.5 only a little over 100, so large
// shapes are tried on both sides of the per-shape limit.
INSTANTIATE_TEST_SUITE_P(CellSizes, GridConsistencyTest, ::testing::Values(0.3f, 2.0f, 7.5f));

}  // namespace
}  // namespace engine

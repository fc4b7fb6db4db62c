// The grid's cell storage against a plain model of it: after every insert, erase and update, each
// cell holds exactly the shapes whose cell range covers it, and its layer union is exactly the OR
// of their layer bits. Crowded cells move through ever bigger blocks, emptied cells give theirs
// back, and shapes spanning many cells or changing layer must leave no stale union behind (a stale
// union makes rays skip a cell they should test, or test one they could skip).
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/detail/CollisionWorld.h"
#include "engine/physics/detail/ShapeGrid.h"

namespace engine {
namespace {

struct Modelled {
  GridEntry entry;
  CellRange cells;
};

class ShapeGridModel {
 public:
  explicit ShapeGridModel(float cellSize) : grid(cellSize) {}

  void Insert(std::uint32_t shape, Vector2 min, Vector2 max, std::uint32_t layerBit) {
    const GridEntry entry{min, max, shape, layerBit, ShapeKind::Box, false};
    const CellRange cells = grid.CellsOf(min, max);
    grid.Insert(entry, cells);
    shapes[shape] = {entry, cells};
  }
  void Erase(std::uint32_t shape) {
    grid.Erase(shape, shapes.at(shape).cells);
    shapes.erase(shape);
  }
  // A new layer bit (0: disabled) with the same bounds, as a layer change or a disable does.
  void SetLayerBit(std::uint32_t shape, std::uint32_t layerBit) {
    Modelled& m = shapes.at(shape);
    m.entry.layerBit = layerBit;
    grid.Update(m.entry, m.cells);
  }

  // Every cell of `area` as the model says it must be.
  void Check(const CellRange& area, const char* step) const {
    for (std::int32_t y = area.minY; y <= area.maxY; ++y)
      for (std::int32_t x = area.minX; x <= area.maxX; ++x) {
        std::vector<std::uint32_t> expected, held;
        std::uint32_t layers = 0;
        for (const auto& [shape, m] : shapes)
          if (m.cells.Contains(x, y)) {
            expected.push_back(shape);
            layers |= m.entry.layerBit;
          }
        grid.ForEachCellIn({x, y, x, y}, [&](std::span<const GridEntry> entries) {
          for (const GridEntry& e : entries) {
            held.push_back(e.shape);
            EXPECT_EQ(e.layerBit, shapes.at(e.shape).entry.layerBit) << step;
          }
        });
        std::sort(held.begin(), held.end());
        ASSERT_EQ(held, expected) << step << ": cell (" << x << ", " << y << ")";
        ASSERT_EQ(grid.CellLayers(x, y), layers)
            << step << ": layers of cell (" << x << ", " << y << ")";
      }
  }

  ShapeGrid grid;
  std::map<std::uint32_t, Modelled> shapes;
};

TEST(ShapeGridTest, CellsHoldExactlyTheirShapesAndTheUnionOfTheirLayers) {
  ShapeGridModel model(1.0f);
  const CellRange area{-2, -2, 9, 9};
  std::mt19937 rng(31);
  std::uniform_real_distribution<float> corner(0, 6), extent(0, 1.5f);
  std::uniform_int_distribution<int> layer(0, 5), pick(0, 79);
  std::uint32_t next = 0;
  // Crowd a 6 x 6 patch until cells pass 32 entries, then churn: remove, re-add, change layers,
  // disable; a few shapes span most of the patch.
  for (int step = 0; step < 900; ++step) {
    const int op = step < 120 ? 0 : step % 4;
    const auto it =
        std::next(model.shapes.begin(), model.shapes.empty() ? 0 : pick(rng) % model.shapes.size());
    if (op == 0 || model.shapes.empty()) {
      const Vector2 min{corner(rng), corner(rng)};
      const Vector2 max =
          next % 17 == 0 ? min + Vector2{5.5f, 5.5f} : min + Vector2{extent(rng), extent(rng)};
      model.Insert(next++, min, max, 1u << layer(rng));
    } else if (op == 1) {
      model.Erase(it->first);
    } else if (op == 2) {
      model.SetLayerBit(it->first, 1u << layer(rng));
    } else {
      model.SetLayerBit(it->first, 0);
    }
    model.Check(area, "churn");
  }
  // Emptied to nothing: every cell gives its block back and reads empty, and refills reuse them.
  while (!model.shapes.empty()) {
    model.Erase(model.shapes.begin()->first);
    model.Check(area, "emptying");
  }
  for (int i = 0; i < 40; ++i) model.Insert(next++, {2, 2}, {2.5f, 2.5f}, 1u << (i % 3));
  model.Check(area, "refilled");
}

// A street of boxes runs far to the right (added ahead, removed behind), so the window slides
// along several times; room reserved for the spread, before any shape, in the middle of the run
// and again larger, keeps every cell as it was.
TEST(ShapeGridTest, ReservingRoomKeepsEveryCellAsTheStreetRunsOn) {
  ShapeGridModel model(1.0f);
  model.grid.ReserveSpread(30, 4);
  std::uint32_t next = 0;
  const auto addAt = [&](float x) {
    const std::uint32_t shape = next++;
    model.Insert(shape, {x, 0.5f + 0.25f * static_cast<float>(shape % 3)}, {x + 1.0f, 2.5f},
                 1u << (shape % 4));
  };
  for (int i = 0; i < 20; ++i) addAt(1.5f * static_cast<float>(i));
  for (int step = 0; step < 300; ++step) {
    if (step == 100) model.grid.ReserveSpread(30, 4);
    if (step == 200) model.grid.ReserveSpread(120, 12);
    model.Erase(model.shapes.begin()->first);
    addAt(1.5f * static_cast<float>(next));
    const auto left = static_cast<std::int32_t>(1.5f * static_cast<float>(next - 20));
    if (step % 10 == 0 || step == 100 || step == 200)
      model.Check({left - 2, -1, left + 32, 4}, "running");
  }
}

TEST(ShapeGridTest, ReservingAnAreaNamesASizeThatIsNegativeOrNotFinite) {
  CollisionWorld world{{.cellSize = 2.0f}};
  const float inf = std::numeric_limits<float>::infinity();
  const Vector2 bad[] = {{-1, 4}, {4, -1}, {inf, 4}, {4, std::nanf("")}};
  for (const Vector2 size : bad)
    EXPECT_THROW(world.ReserveArea(size), std::invalid_argument) << size.x << ", " << size.y;
  // Nothing or the whole plane: room up to the grid's bound, and answers as before.
  const ShapeId box = world.AddBox({1, 1}, {0.5f, 0.5f});
  world.ReserveArea({0, 0});
  world.ReserveArea({1e30f, 1e30f});
  EXPECT_EQ(world.Raycast({-3, 1}, {1, 0}, 10, ~0u).shape, box);
}

// Through the collision world: a ray with a layer mask must find a box in a cell whose other
// shapes share no layer with the mask, after the box changed layer, was disabled or enabled, or a
// neighbour was removed, and must stop finding it when it leaves the mask.
TEST(ShapeGridTest, RaysFollowLayerChangesOfCrowdedCells) {
  enum class Change { None, LayerIntoMask, LayerOutOfMask, Disable, Enable, RemoveNeighbour };
  struct Case {
    const char* name;
    int startLayer;
    bool startEnabled;
    Change change;
    bool hit;
  };
  const Case cases[] = {
      {"in the mask from the start", 3, true, Change::None, true},
      {"moved into the mask", 1, true, Change::LayerIntoMask, true},
      {"moved out of the mask", 3, true, Change::LayerOutOfMask, false},
      {"disabled", 3, true, Change::Disable, false},
      {"enabled again", 3, false, Change::Enable, true},
      {"a neighbour of the mask's layer removed", 1, true, Change::RemoveNeighbour, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld world{{.cellSize = 2.0f}};
    // Ten boxes on layer 1 in the cell [0, 2) x [0, 2), a box in the mask beside them, one more
    // of the mask's layer spanning the cell and its neighbours for the removal case.
    for (int i = 0; i < 10; ++i)
      world.AddBox({0.1f + 0.15f * i, 1.8f}, {0.05f, 0.05f}, {.layer = 1});
    const ShapeId target = world.AddBox({1.0f, 1.0f}, {0.2f, 0.2f},
                                        {.layer = c.startLayer, .enabled = c.startEnabled});
    const ShapeId neighbour = world.AddBox({1.0f, 0.2f}, {2.5f, 0.1f}, {.layer = 3});
    if (c.change != Change::RemoveNeighbour) world.Remove(neighbour);
    switch (c.change) {
      case Change::None:
        break;
      case Change::LayerIntoMask:
        world.SetLayer(target, 3);
        break;
      case Change::LayerOutOfMask:
        world.SetLayer(target, 1);
        break;
      case Change::Disable:
        world.SetEnabled(target, false);
        break;
      case Change::Enable:
        world.SetEnabled(target, true);
        break;
      case Change::RemoveNeighbour:
        world.Remove(neighbour);
        break;
    }
    // Down through the target (and where the neighbour was), then across the cell's middle.
    const RaycastHit down = world.Raycast({1.0f, 1.5f}, {0, -1}, 2, 1u << 3);
    const RaycastHit across = world.Raycast({0.1f, 1.0f}, {1, 0}, 1.5f, 1u << 3);
    EXPECT_EQ(static_cast<bool>(down), c.hit);
    EXPECT_EQ(static_cast<bool>(across), c.hit);
    if (c.hit) {
      EXPECT_EQ(down.shape, target);
      EXPECT_FLOAT_EQ(down.distance, 0.3f);
      EXPECT_EQ(across.shape, target);
    }
  }
}

}  // namespace
}  // namespace engine

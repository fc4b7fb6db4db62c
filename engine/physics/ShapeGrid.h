// Uniform grid that indexes shapes (by slot index) under every square cell their bounds touch.
// Cells live in an open-addressing hash table, so the street can run on without bounds; a cell that
// empties is dropped and its storage kept for the next one, so moving shapes settle into a steady
// state without allocation. Shapes spanning more than kMaxCellsPerShape cells are kept in one list
// that every query visits, which bounds the memory a huge shape can cost.
//
// Touching counts: a bound lying exactly on a cell edge registers in the cells on both sides.
#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace engine {

struct CellRange {
  std::int32_t minX = 0, minY = 0, maxX = -1, maxY = -1;  // inclusive; the default is empty
  constexpr bool operator==(const CellRange&) const = default;
  constexpr bool Contains(std::int32_t x, std::int32_t y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
  constexpr std::int64_t Count() const {
    return maxX < minX || maxY < minY ? 0 : (std::int64_t{maxX} - minX + 1) * (std::int64_t{maxY} - minY + 1);
  }
};

class ShapeGrid {
 public:
  static constexpr std::int64_t kMaxCellsPerShape = 4096;

  // cellSize in world units, finite and > 0 (the world checks it).
  explicit ShapeGrid(float cellSize);

  float cellSize() const { return cellSize_; }
  // Cell coordinate of a world coordinate, clamped to +-2^30 so far-away values stay representable.
  std::int32_t CellCoord(float v) const;
  CellRange CellsOf(Vector2 min, Vector2 max) const;

  void Insert(std::uint32_t shape, const CellRange& cells);
  // `cells` must be the range the shape was inserted with.
  void Erase(std::uint32_t shape, const CellRange& cells);

  std::span<const std::uint32_t> Cell(std::int32_t x, std::int32_t y) const;
  std::span<const std::uint32_t> oversized() const { return oversized_; }

  // Visits the shapes of every non-empty cell in the range, walking whichever is smaller: the range
  // or the table.
  template <class F>
  void ForEachCellIn(const CellRange& range, F&& visit) const;

  // Visits the cells a ray crosses, in order, from `origin` along the unit `direction`. `visit`
  // gets a cell's shapes and returns the distance beyond which nothing more is wanted (the closest
  // hit so far), so the walk stops as soon as the next cell starts farther than that.
  template <class F>
  void ForEachCellOnRay(Vector2 origin, Vector2 direction, float maxDistance, F&& visit) const;

 private:
  static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
  struct Entry {
    std::uint64_t key = 0;
    std::uint32_t cell = kEmpty;
  };

  static std::uint64_t Key(std::int32_t x, std::int32_t y) {
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(y);
  }
  std::size_t Home(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> shift_; }
  std::uint32_t FindCell(std::uint64_t key) const;
  std::uint32_t FindOrAddCell(std::uint64_t key);
  void DropCell(std::uint64_t key);
  void Grow();

  float cellSize_;
  float inverseCellSize_;
  std::vector<Entry> table_;
  int shift_;  // 64 - log2(table size)
  std::size_t usedCells_ = 0;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<std::uint32_t> freeCells_;
  std::vector<std::uint32_t> oversized_;
  CellRange occupied_;  // grows only: a cheap bound for rays, never too small
};

template <class F>
void ShapeGrid::ForEachCellIn(const CellRange& range, F&& visit) const {
  if (usedCells_ == 0) return;
  if (range.Count() > static_cast<std::int64_t>(usedCells_)) {
    for (const Entry& e : table_) {
      if (e.cell == kEmpty) continue;
      const auto x = static_cast<std::int32_t>(e.key >> 32), y = static_cast<std::int32_t>(e.key & 0xffffffffu);
      if (range.Contains(x, y)) visit(std::span<const std::uint32_t>(cells_[e.cell]));
    }
    return;
  }
  for (std::int32_t y = range.minY; y <= range.maxY; ++y)
    for (std::int32_t x = range.minX; x <= range.maxX; ++x) {
      const std::uint32_t cell = FindCell(Key(x, y));
      if (cell != kEmpty) visit(std::span<const std::uint32_t>(cells_[cell]));
    }
}

template <class F>
void ShapeGrid::ForEachCellOnRay(Vector2 origin, Vector2 direction, float maxDistance, F&& visit) const {
  if (usedCells_ == 0) return;
  // Clip the ray to the rectangle of cells ever used; outside it every cell is empty.
  float lo = 0, hi = maxDistance;
  const float o[2] = {origin.x, origin.y}, d[2] = {direction.x, direction.y};
  const float rectMin[2] = {occupied_.minX * cellSize_, occupied_.minY * cellSize_};
  const float rectMax[2] = {(occupied_.maxX + 1.0f) * cellSize_, (occupied_.maxY + 1.0f) * cellSize_};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (o[axis] < rectMin[axis] || o[axis] > rectMax[axis]) return;
      continue;
    }
    float t1 = (rectMin[axis] - o[axis]) / d[axis], t2 = (rectMax[axis] - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return;
  }
  const Vector2 start = origin + direction * lo;
  std::int32_t cell[2] = {std::clamp(CellCoord(start.x), occupied_.minX, occupied_.maxX),
                          std::clamp(CellCoord(start.y), occupied_.minY, occupied_.maxY)};
  std::int32_t step[2];
  float next[2], delta[2];  // distance to the next cell edge on each axis, and between edges
  for (int axis = 0; axis < 2; ++axis) {
    step[axis] = d[axis] > 0 ? 1 : (d[axis] < 0 ? -1 : 0);
    if (step[axis] == 0) {
      next[axis] = delta[axis] = std::numeric_limits<float>::infinity();
    } else {
      const float edge = (cell[axis] + (step[axis] > 0 ? 1.0f : 0.0f)) * cellSize_;
      next[axis] = (edge - o[axis]) / d[axis];
      delta[axis] = cellSize_ / std::abs(d[axis]);
    }
  }
  for (;;) {
    const std::uint32_t index = FindCell(Key(cell[0], cell[1]));
    if (index != kEmpty) hi = std::min(hi, static_cast<float>(visit(std::span<const std::uint32_t>(cells_[index]))));
    const int axis = next[0] < next[1] ? 0 : 1;
    if (next[axis] > hi) return;
    cell[axis] += step[axis];
    next[axis] += delta[axis];
    if (!occupied_.Contains(cell[0], cell[1])) return;
  }
}

}  // namespace engine

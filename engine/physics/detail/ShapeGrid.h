// Uniform grid that indexes shapes under every square cell their bounds touch. Each cell keeps a
// compact copy of what a query tests first (bounds, layer bit, kind, trigger flag), so a ray reads
// only memory next to the cell it is in. Cells live in an open-addressing hash table, so the street
// can run on without bounds; a cell that empties is dropped and its storage kept for the next one,
// so moving shapes settle into a steady state without allocation. Shapes spanning more than
// kMaxCellsPerShape cells are kept in one list that every query visits, which bounds the memory a
// huge shape can cost.
//
// Touching counts: a bound lying exactly on a cell edge registers in the cells on both sides.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/detail/ShapeGeometry.h"

namespace engine {

struct CellRange {
  std::int32_t minX = 0, minY = 0, maxX = -1, maxY = -1;  // inclusive; the default is empty
  constexpr bool operator==(const CellRange&) const = default;
  constexpr bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= minX && x <= maxX && y >= minY && y <= maxY;
  }
  constexpr std::int64_t Count() const {
    return maxX < minX || maxY < minY
               ? 0
               : (std::int64_t{maxX} - minX + 1) * (std::int64_t{maxY} - minY + 1);
  }
};

// One shape as a cell holds it.
struct GridEntry {
  Vector2 min, max;
  std::uint32_t shape = 0;
  std::uint32_t layerBit = 0;  // 1 << layer while the shape is enabled, else 0
  ShapeKind kind = ShapeKind::Box;
  bool trigger = false;
};

class ShapeGrid {
 public:
  static constexpr std::int64_t kMaxCellsPerShape = 4096;

  // cellSize in world units, finite and > 0 (the world checks it).
  explicit ShapeGrid(float cellSize);

  float cellSize() const { return cellSize_; }
  // Cell coordinate of a world coordinate, clamped to +-2^30 so far-away values stay representable.
  std::int32_t CellCoord(float v) const {
    const float scaled = std::clamp(v * inverseCellSize_, -1073741824.0f, 1073741824.0f);
    const auto truncated = static_cast<std::int32_t>(scaled);
    return truncated - (scaled < static_cast<float>(truncated));  // floor without a library call
  }
  CellRange CellsOf(Vector2 min, Vector2 max) const;

  void Insert(const GridEntry& entry, const CellRange& cells);
  // `cells` must be the range the shape was inserted with.
  void Erase(std::uint32_t shape, const CellRange& cells);
  // Rewrites the shape's copies where the range stays the same.
  void Update(const GridEntry& entry, const CellRange& cells);

  std::span<const GridEntry> oversized() const { return oversized_; }

  // Visits the entries of every non-empty cell in the range, walking whichever is smaller: the
  // range or the table.
  template <class F>
  void ForEachCellIn(const CellRange& range, F&& visit) const;

  // Visits the cells a ray crosses, in order. `visit` gets a cell's entries and returns the
  // distance beyond which nothing more is wanted (the closest hit so far), so the walk stops as
  // soon as the next cell starts farther than that.
  template <class F>
  void ForEachCellOnRay(const PreparedRay& ray, float maxDistance, F&& visit) const;

 private:
  static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
  struct Slot {
    std::uint64_t key = 0;
    const GridEntry* data = nullptr;  // the cell's entries, cached here to save a lookup per cell
    std::uint32_t size = 0;
    std::uint32_t cell = kEmpty;
  };

  static std::uint64_t Key(std::int32_t x, std::int32_t y) {
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(y);
  }
  std::size_t Home(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> shift_; }
  const Slot* Find(std::uint64_t key) const;
  Slot& FindOrAdd(std::uint64_t key);
  void Drop(std::uint64_t key);
  void Grow();
  static void Refresh(Slot& slot, const std::vector<GridEntry>& cell) {
    slot.data = cell.data();
    slot.size = static_cast<std::uint32_t>(cell.size());
  }

  float cellSize_;
  float inverseCellSize_;
  std::vector<Slot> table_;
  int shift_;  // 64 - log2(table size)
  std::size_t usedCells_ = 0;
  std::vector<std::vector<GridEntry>> cells_;
  std::vector<std::uint32_t> freeCells_;
  std::vector<GridEntry> oversized_;
  CellRange occupied_;  // grows only: a cheap bound for rays, never too small
};

template <class F>
void ShapeGrid::ForEachCellIn(const CellRange& range, F&& visit) const {
  if (usedCells_ == 0) return;
  if (range.Count() > static_cast<std::int64_t>(usedCells_)) {
    for (const Slot& s : table_) {
      if (s.cell == kEmpty) continue;
      const auto x = static_cast<std::int32_t>(s.key >> 32),
                 y = static_cast<std::int32_t>(s.key & 0xffffffffu);
      if (range.Contains(x, y)) visit(std::span<const GridEntry>(s.data, s.size));
    }
    return;
  }
  for (std::int32_t y = range.minY; y <= range.maxY; ++y)
    for (std::int32_t x = range.minX; x <= range.maxX; ++x)
      if (const Slot* s = Find(Key(x, y))) visit(std::span<const GridEntry>(s->data, s->size));
}

template <class F>
void ShapeGrid::ForEachCellOnRay(const PreparedRay& ray, float maxDistance, F&& visit) const {
  if (usedCells_ == 0) return;
  // Clip the ray to the rectangle of cells ever used; outside it every cell is empty.
  const float o[2] = {ray.origin.x, ray.origin.y}, d[2] = {ray.direction.x, ray.direction.y};
  const float inv[2] = {ray.inverse.x, ray.inverse.y};
  const float rectMin[2] = {occupied_.minX * cellSize_, occupied_.minY * cellSize_};
  const float rectMax[2] = {(occupied_.maxX + 1.0f) * cellSize_,
                            (occupied_.maxY + 1.0f) * cellSize_};
  float lo = 0, hi = maxDistance;
  for (int axis = 0; axis < 2; ++axis) {
    const float t1 = (rectMin[axis] - o[axis]) * inv[axis],
                t2 = (rectMax[axis] - o[axis]) * inv[axis];
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
  }
  if (!(lo <= hi)) return;
  std::int32_t cell[2] = {std::clamp(CellCoord(o[0] + d[0] * lo), occupied_.minX, occupied_.maxX),
                          std::clamp(CellCoord(o[1] + d[1] * lo), occupied_.minY, occupied_.maxY)};
  std::int32_t step[2];
  float next[2], delta[2];  // distance to the next cell edge on each axis, and between edges
  for (int axis = 0; axis < 2; ++axis) {
    step[axis] = d[axis] > 0 ? 1 : (d[axis] < 0 ? -1 : 0);
    if (step[axis] == 0) {
      next[axis] = delta[axis] = std::numeric_limits<float>::infinity();
    } else {
      const float edge = (cell[axis] + (step[axis] > 0 ? 1.0f : 0.0f)) * cellSize_;
      next[axis] = (edge - o[axis]) * inv[axis];
      delta[axis] = cellSize_ * std::abs(inv[axis]);
    }
  }
  for (;;) {
    if (const Slot* s = Find(Key(cell[0], cell[1])))
      hi = std::min(hi, static_cast<float>(visit(std::span<const GridEntry>(s->data, s->size))));
    const int axis = next[0] < next[1] ? 0 : 1;
    if (next[axis] > hi) return;
    cell[axis] += step[axis];
    next[axis] += delta[axis];
    if (!occupied_.Contains(cell[0], cell[1])) return;
  }
}

inline const ShapeGrid::Slot* ShapeGrid::Find(std::uint64_t key) const {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    const Slot& s = table_[i];
    if (s.cell == kEmpty) return nullptr;
    if (s.key == key) return &s;
  }
}

}  // namespace engine

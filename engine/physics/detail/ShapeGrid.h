// Uniform grid that indexes shapes under every square cell their bounds touch. Each cell keeps a
// compact copy of what a query tests first (bounds, layer bit, kind, trigger flag) in one block of
// a single shared array, and the union of its shapes' layer bits, so a ray skips a cell of other
// layers without reading it and reads only contiguous memory otherwise. The cells are one flat
// table over a window of the plane that covers every cell in use, so finding a cell is an index,
// not a probe; the window grows (and slides along, leaving emptied cells behind) as the street
// runs on. A cell's block has room for a power of two of entries; a full cell moves to a block
// twice the size, and blocks given up (a cell emptied or moved) are kept by size for the next
// cell, so moving shapes settle into a steady state without allocation. Shapes spanning more than
// kMaxCellsPerShape cells, or lying so far from the rest that the window would pass
// kMaxWindowCells, are kept in one list that every query visits, which bounds the memory a huge or
// far-flung shape can cost.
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
  static constexpr std::int64_t kMaxWindowCells = std::int64_t{1} << 20;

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

  // Room for shapes spread over up to `columns` by `rows` cells, wherever they are: the tables a
  // window over such a spread takes, both of them, and a block for each of its cells, made now
  // with their pages touched, so that the window growing and sliding along with the shapes
  // allocates nothing later. The spread and its window are each bounded by kMostReservedCells
  // (a table of half a megabyte); what lies past that grows in play.
  void ReserveSpread(std::int64_t columns, std::int64_t rows);
  static constexpr std::int64_t kMostReservedCells = std::int64_t{1} << 15;

  std::span<const GridEntry> oversized() const { return oversized_; }

  // Visits the entries of every non-empty cell in the range, walking whichever is smaller: the
  // range or the table.
  template <class F>
  void ForEachCellIn(const CellRange& range, F&& visit) const;

  // Visits the cells a ray crosses, in order, that hold a shape of a layer in `layerMask`.
  // `visit` gets a cell's entries and returns the distance beyond which nothing more is wanted
  // (the closest hit so far), so the walk stops as soon as the next cell starts farther than that.
  template <class F>
  void ForEachCellOnRay(const PreparedRay& ray, float maxDistance, std::uint32_t layerMask,
                        F&& visit) const;

  // Union of the layer bits of the cell's entries (0 for an empty cell or one outside the table).
  std::uint32_t CellLayers(std::int32_t x, std::int32_t y) const {
    return window_.Contains(x, y) ? table_[Index(x, y)].layers : 0;
  }

 private:
  struct Slot {
    std::uint32_t begin = 0;   // the cell's block in entries_
    std::uint32_t size = 0;    // entries in use
    std::uint32_t room = 0;    // the block's size; 0 for an empty cell, which has no block
    std::uint32_t layers = 0;  // union of the entries' layer bits
  };

  Slot* Find(std::int32_t x, std::int32_t y) {
    if (!window_.Contains(x, y)) return nullptr;
    Slot& s = table_[Index(x, y)];
    return s.room == 0 ? nullptr : &s;
  }
  std::span<const GridEntry> EntriesOf(const Slot& s) const { return {&entries_[s.begin], s.size}; }
  std::span<GridEntry> EntriesOf(const Slot& s) { return {&entries_[s.begin], s.size}; }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y - window_.minY) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(x - window_.minX);
  }
  // Makes the window cover `cells`; false when it would grow past kMaxWindowCells.
  bool Cover(const CellRange& cells);
  // Appends to the cell, giving it a block or a bigger one as needed.
  void Append(Slot& slot, const GridEntry& entry);
  // A block of 2^sizeClass entries, reused or added at the end of entries_.
  std::uint32_t TakeBlock(std::uint32_t sizeClass);
  void GiveBack(Slot& slot);
  // After the cell's entries changed: its layer union again, its block given back when empty.
  void Settle(Slot& slot);
  bool InOversized(std::uint32_t shape) const;

  float cellSize_;
  float inverseCellSize_;
  CellRange window_;  // the cells table_ holds, row by row
  std::int32_t columns_ = 0;
  std::vector<Slot> table_;
  std::vector<Slot> spareTable_;  // the table before the window last moved, storage kept
  // Entries a new cell has room for (2^kFirstClass): most cells never need more.
  static constexpr std::uint32_t kFirstClass = 2, kClasses = 32;
  std::size_t usedCells_ = 0;
  std::vector<GridEntry> entries_;                   // every cell's block
  std::vector<std::uint32_t> freeBlocks_[kClasses];  // by size class: starts of unused blocks
  std::uint32_t blocks_[kClasses] = {};              // by size class: blocks made
  std::vector<GridEntry> oversized_;
  CellRange occupied_;  // cells that held a shape since the window last moved: a bound for rays
};

template <class F>
void ShapeGrid::ForEachCellIn(const CellRange& range, F&& visit) const {
  if (usedCells_ == 0) return;
  const CellRange r{std::max(range.minX, window_.minX), std::max(range.minY, window_.minY),
                    std::min(range.maxX, window_.maxX), std::min(range.maxY, window_.maxY)};
  for (std::int32_t y = r.minY; y <= r.maxY; ++y)
    for (std::int32_t x = r.minX; x <= r.maxX; ++x)
      if (const Slot& s = table_[Index(x, y)]; s.room != 0) visit(EntriesOf(s));
}

template <class F>
void ShapeGrid::ForEachCellOnRay(const PreparedRay& ray, float maxDistance, std::uint32_t layerMask,
                                 F&& visit) const {
  if (usedCells_ == 0) return;
  const float o[2] = {ray.origin.x, ray.origin.y}, d[2] = {ray.direction.x, ray.direction.y};
  const float inv[2] = {ray.inverse.x, ray.inverse.y};
  float hi = maxDistance;
  std::int32_t cell[2] = {CellCoord(o[0]), CellCoord(o[1])};
  if (!occupied_.Contains(cell[0], cell[1])) {
    // Clip the ray to the rectangle of cells ever used; outside it every cell is empty. (From
    // inside, the walk's own bounds check ends it where the clip would.)
    const float rectMin[2] = {occupied_.minX * cellSize_, occupied_.minY * cellSize_};
    const float rectMax[2] = {(occupied_.maxX + 1.0f) * cellSize_,
                              (occupied_.maxY + 1.0f) * cellSize_};
    float lo = 0;
    for (int axis = 0; axis < 2; ++axis) {
      const float t1 = (rectMin[axis] - o[axis]) * inv[axis],
                  t2 = (rectMax[axis] - o[axis]) * inv[axis];
      lo = std::max(lo, std::min(t1, t2));
      hi = std::min(hi, std::max(t1, t2));
    }
    if (!(lo <= hi)) return;
    cell[0] = std::clamp(CellCoord(o[0] + d[0] * lo), occupied_.minX, occupied_.maxX);
    cell[1] = std::clamp(CellCoord(o[1] + d[1] * lo), occupied_.minY, occupied_.maxY);
  }
  const std::int32_t first[2] = {occupied_.minX, occupied_.minY},
                     last[2] = {occupied_.maxX, occupied_.maxY};
  std::int32_t step[2];
  std::ptrdiff_t stride[2];  // of the slot index per step
  float next[2], delta[2];   // distance to the next cell edge on each axis, and between edges
  for (int axis = 0; axis < 2; ++axis) {
    // Arithmetic on the signs, not branches: a random direction's signs are not predictable.
    const bool up = d[axis] > 0;
    step[axis] = static_cast<std::int32_t>(up) - static_cast<std::int32_t>(d[axis] < 0);
    stride[axis] = axis == 0 ? step[0] : std::ptrdiff_t{step[1]} * columns_;
    if (step[axis] == 0) {
      next[axis] = delta[axis] = std::numeric_limits<float>::infinity();
    } else {
      const float edge = (static_cast<float>(cell[axis]) + static_cast<float>(up)) * cellSize_;
      next[axis] = (edge - o[axis]) * inv[axis];
      delta[axis] = cellSize_ * std::abs(inv[axis]);
    }
  }
  // The walk stays inside occupied_, which lies inside the window: slots are indexed directly.
  std::ptrdiff_t index = static_cast<std::ptrdiff_t>(Index(cell[0], cell[1]));
  for (;;) {
    if (const Slot& s = table_[static_cast<std::size_t>(index)]; s.layers & layerMask)
      hi = std::min(hi, static_cast<float>(visit(EntriesOf(s))));
    const int axis = next[0] < next[1] ? 0 : 1;
    if (next[axis] > hi) return;
    cell[axis] += step[axis];
    if (cell[axis] < first[axis] || cell[axis] > last[axis]) return;
    index += stride[axis];
    next[axis] += delta[axis];
  }
}

}  // namespace engine

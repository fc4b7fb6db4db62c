#include "engine/physics/detail/ShapeGrid.h"

#include "engine/core/Errors.h"

namespace engine {
namespace {

void EraseShape(std::vector<GridEntry>& entries, std::uint32_t shape) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const GridEntry& e) { return e.shape == shape; });
  if (it == entries.end()) return;
  *it = entries.back();
  entries.pop_back();
}

void ReplaceShape(std::vector<GridEntry>& entries, const GridEntry& entry) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const GridEntry& e) { return e.shape == entry.shape; });
  if (it != entries.end()) *it = entry;
}

CellRange Union(const CellRange& a, const CellRange& b) {
  if (a.Count() == 0) return b;
  if (b.Count() == 0) return a;
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
          std::max(a.maxY, b.maxY)};
}

// Room left on each side when the window grows, so that a street running on regrows it seldom.
constexpr std::int64_t kSlackColumns = 64, kSlackRows = 4;

}  // namespace

ShapeGrid::ShapeGrid(float cellSize) : cellSize_(cellSize), inverseCellSize_(1.0f / cellSize) {}

CellRange ShapeGrid::CellsOf(Vector2 min, Vector2 max) const {
  return {CellCoord(min.x), CellCoord(min.y), CellCoord(max.x), CellCoord(max.y)};
}

bool ShapeGrid::InOversized(std::uint32_t shape) const {
  return std::any_of(oversized_.begin(), oversized_.end(),
                     [&](const GridEntry& e) { return e.shape == shape; });
}

void ShapeGrid::Insert(const GridEntry& entry, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape || !Cover(cells)) {
    oversized_.push_back(entry);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) {
      Slot& slot = Add(x, y);
      cells_[slot.cell].push_back(entry);
      Refresh(slot, cells_[slot.cell]);
    }
  occupied_ = Union(occupied_, cells);
}

void ShapeGrid::Erase(std::uint32_t shape, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape || InOversized(shape)) {
    EraseShape(oversized_, shape);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) {
      if (!window_.Contains(x, y)) continue;
      Slot& slot = table_[Index(x, y)];
      if (slot.cell == kEmpty) continue;
      std::vector<GridEntry>& entries = cells_[slot.cell];
      EraseShape(entries, shape);
      if (entries.empty()) {
        Drop(slot);
      } else {
        Refresh(slot, entries);
      }
    }
}

void ShapeGrid::Update(const GridEntry& entry, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape || InOversized(entry.shape)) {
    ReplaceShape(oversized_, entry);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x)
      if (const Slot* slot = Find(x, y)) ReplaceShape(cells_[slot->cell], entry);
}

bool ShapeGrid::Cover(const CellRange& cells) {
  if (window_.Count() > 0 && window_.Contains(cells.minX, cells.minY) &&
      window_.Contains(cells.maxX, cells.maxY))
    return true;
  // The cells in use, not the old window: a window left behind by the street is let go. The
  // bound kept of them is tightened by a scan only when it would not fit.
  CellRange used = usedCells_ > 0 ? occupied_ : CellRange{};
  CellRange needed = Union(used, cells);
  if (needed.Count() > kMaxWindowCells) {
    used = {};
    for (std::int32_t y = occupied_.minY; usedCells_ > 0 && y <= occupied_.maxY; ++y)
      for (std::int32_t x = occupied_.minX; x <= occupied_.maxX; ++x)
        if (table_[Index(x, y)].cell != kEmpty) used = Union(used, {x, y, x, y});
    needed = Union(used, cells);
    if (needed.Count() > kMaxWindowCells) {
      occupied_ = used;
      return false;
    }
  }
  const auto widen = [](std::int32_t lo, std::int32_t hi, std::int64_t slack) {
    const std::int64_t room = std::max<std::int64_t>(slack, (std::int64_t{hi} - lo + 1) / 2);
    const std::int64_t limit = std::int64_t{1} << 30;  // CellCoord's clamp
    return std::pair<std::int32_t, std::int32_t>{
        static_cast<std::int32_t>(std::max(-limit, lo - room)),
        static_cast<std::int32_t>(std::min(limit, hi + room))};
  };
  auto [minX, maxX] = widen(needed.minX, needed.maxX, kSlackColumns);
  auto [minY, maxY] = widen(needed.minY, needed.maxY, kSlackRows);
  CellRange next{minX, minY, maxX, maxY};
  if (next.Count() > kMaxWindowCells) next = needed;
  // The previous table is kept for the next move: a window sliding along at the same size
  // allocates nothing.
  std::vector<Slot>& table = spareTable_;
  table.assign(static_cast<std::size_t>(next.Count()), Slot{});
  const std::int32_t columns = next.maxX - next.minX + 1;
  for (std::int32_t y = used.minY; used.Count() > 0 && y <= used.maxY; ++y)
    for (std::int32_t x = used.minX; x <= used.maxX; ++x)
      table[static_cast<std::size_t>(y - next.minY) * columns + (x - next.minX)] =
          table_[Index(x, y)];
  table_.swap(table);
  window_ = next;
  columns_ = columns;
  occupied_ = used;
  return true;
}

ShapeGrid::Slot& ShapeGrid::Add(std::int32_t x, std::int32_t y) {
  Slot& slot = table_[Index(x, y)];
  if (slot.cell != kEmpty) return slot;
  if (freeCells_.empty()) {
    slot.cell = static_cast<std::uint32_t>(cells_.size());
    cells_.emplace_back().reserve(kCellRoom);
  } else {
    slot.cell = freeCells_.back();
    freeCells_.pop_back();
  }
  ++usedCells_;
  return slot;
}

void ShapeGrid::Drop(Slot& slot) {
  freeCells_.push_back(slot.cell);
  slot = Slot{};
  --usedCells_;
}

}  // namespace engine

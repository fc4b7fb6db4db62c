#include "engine/physics/detail/ShapeGrid.h"

#include <bit>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// The entry of `shape` in a cell, or null.
GridEntry* FindShape(std::span<GridEntry> entries, std::uint32_t shape) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const GridEntry& e) { return e.shape == shape; });
  return it == entries.end() ? nullptr : &*it;
}

CellRange Union(const CellRange& a, const CellRange& b) {
  // An empty range still holds coordinates (0 and -1) that would drag the union towards the
  // origin.
  if (a.Count() == 0) return b;
  if (b.Count() == 0) return a;
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
          std::max(a.maxY, b.maxY)};
}

// Room left on each side when the window grows, so that a street running on regrows it seldom.
constexpr std::int64_t kSlackColumns = 64, kSlackRows = 4;

// Cells of room on each side of `cells` cells in use along one axis when the window grows.
std::int64_t Room(std::int64_t cells, std::int64_t slack) { return std::max(slack, cells / 2); }

// Capacity for `count` elements with every page of it written once, the contents kept: growing
// within it later neither allocates nor faults a page in.
template <class T>
void Presize(std::vector<T>& v, std::size_t count) {
  if (v.capacity() >= count) return;
  std::vector<T> room(count);
  std::copy(v.begin(), v.end(), room.begin());
  room.resize(v.size());
  v.swap(room);
}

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
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) Append(table_[Index(x, y)], entry);
  occupied_ = Union(occupied_, cells);
}

void ShapeGrid::Erase(std::uint32_t shape, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape || InOversized(shape)) {
    if (GridEntry* found = FindShape(oversized_, shape)) {
      *found = oversized_.back();
      oversized_.pop_back();
    }
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) {
      Slot* slot = Find(x, y);
      GridEntry* found = slot ? FindShape(EntriesOf(*slot), shape) : nullptr;
      if (!found) continue;
      *found = entries_[slot->begin + slot->size - 1];
      --slot->size;
      Settle(*slot);
    }
}

void ShapeGrid::Update(const GridEntry& entry, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape || InOversized(entry.shape)) {
    if (GridEntry* found = FindShape(oversized_, entry.shape)) *found = entry;
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x)
      if (Slot* slot = Find(x, y))
        if (GridEntry* found = FindShape(EntriesOf(*slot), entry.shape)) {
          *found = entry;
          Settle(*slot);  // the shape may have changed layer or been disabled
        }
}

bool ShapeGrid::Cover(const CellRange& cells) {
  if (window_.Count() > 0 && window_.Contains(cells.minX, cells.minY) &&
      window_.Contains(cells.maxX, cells.maxY))
    return true;
  // The cells in use, not the old window: a window left behind by the street is let go. The
  // bound kept of them is tightened by a scan (the window moves seldom), so that a street running
  // on keeps a window of the same size and the table's storage is reused.
  CellRange used;
  for (std::int32_t y = occupied_.minY; usedCells_ > 0 && y <= occupied_.maxY; ++y)
    for (std::int32_t x = occupied_.minX; x <= occupied_.maxX; ++x)
      if (table_[Index(x, y)].room != 0) used = Union(used, {x, y, x, y});
  const CellRange needed = Union(used, cells);
  if (needed.Count() > kMaxWindowCells) {
    occupied_ = used;
    return false;
  }
  const auto widen = [](std::int32_t lo, std::int32_t hi, std::int64_t slack) {
    const std::int64_t room = Room(std::int64_t{hi} - lo + 1, slack);
    const std::int64_t limit = std::int64_t{1} << 30;  // CellCoord's clamp
    return std::pair<std::int32_t, std::int32_t>{
        static_cast<std::int32_t>(std::max(-limit, lo - room)),
        static_cast<std::int32_t>(std::min(limit, hi + room))};
  };
  auto [minX, maxX] = widen(needed.minX, needed.maxX, kSlackColumns);
  auto [minY, maxY] = widen(needed.minY, needed.maxY, kSlackRows);
  CellRange next{minX, minY, maxX, maxY};
  if (next.Count() > kMaxWindowCells) next = needed;
  // The previous table is kept for the next move: a window sliding along at the same size, or a
  // little larger (room for half as much again is taken when it grows), allocates nothing.
  std::vector<Slot>& table = spareTable_;
  const auto count = static_cast<std::size_t>(next.Count());
  if (table.capacity() < count) table.reserve(count + count / 2);
  table.assign(count, Slot{});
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

void ShapeGrid::ReserveSpread(std::int64_t columns, std::int64_t rows) {
  if (columns <= 0 || rows <= 0) return;
  columns = std::min(columns, kMostReservedCells);
  rows = std::min(rows, kMostReservedCells / columns);
  const std::int64_t window =
      (columns + 2 * Room(columns, kSlackColumns)) * (rows + 2 * Room(rows, kSlackRows));
  // Both tables: the one the window leaves when it moves is the next one's storage.
  const auto tableRoom = static_cast<std::size_t>(std::min(window, kMostReservedCells));
  Presize(table_, tableRoom);
  Presize(spareTable_, tableRoom);
  const auto cells = static_cast<std::size_t>(columns * rows);
  Presize(entries_, cells << kFirstClass);
  Presize(freeBlocks_[kFirstClass], cells);
}

void ShapeGrid::Append(Slot& slot, const GridEntry& entry) {
  if (slot.room == 0) {
    slot = {TakeBlock(kFirstClass), 0, 1u << kFirstClass, 0};
    ++usedCells_;
  } else if (slot.size == slot.room) {
    const std::uint32_t sizeClass = static_cast<std::uint32_t>(std::countr_zero(slot.room)) + 1;
    const std::uint32_t begin = TakeBlock(sizeClass);
    std::copy_n(entries_.begin() + slot.begin, slot.size, entries_.begin() + begin);
    freeBlocks_[sizeClass - 1].push_back(slot.begin);
    slot.begin = begin;
    slot.room = 1u << sizeClass;
  }
  entries_[slot.begin + slot.size++] = entry;
  slot.layers |= entry.layerBit;
}

std::uint32_t ShapeGrid::TakeBlock(std::uint32_t sizeClass) {
  std::vector<std::uint32_t>& free = freeBlocks_[sizeClass];
  if (!free.empty()) {
    const std::uint32_t begin = free.back();
    free.pop_back();
    return begin;
  }
  const auto begin = static_cast<std::uint32_t>(entries_.size());
  entries_.resize(entries_.size() + (std::size_t{1} << sizeClass));
  // Room to give every block of the class back, so that emptying cells never allocates.
  if (free.capacity() < ++blocks_[sizeClass]) free.reserve(2 * blocks_[sizeClass]);
  return begin;
}

void ShapeGrid::GiveBack(Slot& slot) {
  freeBlocks_[std::countr_zero(slot.room)].push_back(slot.begin);
  slot = Slot{};
  --usedCells_;
}

void ShapeGrid::Settle(Slot& slot) {
  if (slot.size == 0) {
    GiveBack(slot);
    return;
  }
  std::uint32_t layers = 0;
  for (const GridEntry& e : EntriesOf(slot)) layers |= e.layerBit;
  slot.layers = layers;
}

}  // namespace engine

#include "engine/physics/detail/ShapeGrid.h"

#include "engine/core/Errors.h"

namespace engine {
namespace {

constexpr std::size_t kInitialTableSize = 256;  // a power of two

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

}  // namespace

ShapeGrid::ShapeGrid(float cellSize)
    : cellSize_(cellSize),
      inverseCellSize_(1.0f / cellSize),
      table_(kInitialTableSize),
      shift_(64 - 8) {}

CellRange ShapeGrid::CellsOf(Vector2 min, Vector2 max) const {
  return {CellCoord(min.x), CellCoord(min.y), CellCoord(max.x), CellCoord(max.y)};
}

void ShapeGrid::Insert(const GridEntry& entry, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape) {
    oversized_.push_back(entry);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) {
      Slot& slot = FindOrAdd(Key(x, y));
      cells_[slot.cell].push_back(entry);
      Refresh(slot, cells_[slot.cell]);
    }
  if (occupied_.Count() == 0) {
    occupied_ = cells;
  } else {
    occupied_ = {std::min(occupied_.minX, cells.minX), std::min(occupied_.minY, cells.minY),
                 std::max(occupied_.maxX, cells.maxX), std::max(occupied_.maxY, cells.maxY)};
  }
}

void ShapeGrid::Erase(std::uint32_t shape, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape) {
    EraseShape(oversized_, shape);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) {
      const std::uint64_t key = Key(x, y);
      Slot* slot = const_cast<Slot*>(Find(key));
      if (!slot) continue;
      std::vector<GridEntry>& entries = cells_[slot->cell];
      EraseShape(entries, shape);
      if (entries.empty()) {
        Drop(key);
      } else {
        Refresh(*slot, entries);
      }
    }
}

void ShapeGrid::Update(const GridEntry& entry, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape) {
    ReplaceShape(oversized_, entry);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x)
      if (const Slot* slot = Find(Key(x, y))) ReplaceShape(cells_[slot->cell], entry);
}

ShapeGrid::Slot& ShapeGrid::FindOrAdd(std::uint64_t key) {
  if ((usedCells_ + 1) * 2 > table_.size()) Grow();
  const std::size_t mask = table_.size() - 1;
  std::size_t i = Home(key);
  for (; table_[i].cell != kEmpty; i = (i + 1) & mask)
    if (table_[i].key == key) return table_[i];
  std::uint32_t cell;
  if (freeCells_.empty()) {
    cell = static_cast<std::uint32_t>(cells_.size());
    cells_.emplace_back();
  } else {
    cell = freeCells_.back();
    freeCells_.pop_back();
  }
  table_[i] = {key, nullptr, 0, cell};
  ++usedCells_;
  return table_[i];
}

void ShapeGrid::Drop(std::uint64_t key) {
  // Linear probing without tombstones: shift later members of the probe run back into the hole.
  const std::size_t mask = table_.size() - 1;
  std::size_t hole = Home(key);
  // A probe run has no empty slot before its key, so the first empty one means the key is absent.
  while (table_[hole].cell != kEmpty && table_[hole].key != key) hole = (hole + 1) & mask;
  if (!ZANDREL_ASSERT(table_[hole].cell != kEmpty, "a grid cell to drop is not in the table"))
    return;
  freeCells_.push_back(table_[hole].cell);
  for (std::size_t j = (hole + 1) & mask; table_[j].cell != kEmpty; j = (j + 1) & mask) {
    const std::size_t home = Home(table_[j].key);
    const bool homeInGap = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (homeInGap) continue;
    table_[hole] = table_[j];
    hole = j;
  }
  table_[hole] = Slot{};
  --usedCells_;
}

void ShapeGrid::Grow() {
  std::vector<Slot> old(table_.size() * 2);
  old.swap(table_);
  --shift_;
  const std::size_t mask = table_.size() - 1;
  for (const Slot& s : old) {
    if (s.cell == kEmpty) continue;
    std::size_t i = Home(s.key);
    while (table_[i].cell != kEmpty) i = (i + 1) & mask;
    table_[i] = s;
  }
}

}  // namespace engine

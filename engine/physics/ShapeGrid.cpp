/*
 * Maps shapes to the grid cells they cover, through an open-addressing hash table from cell key to
 * an index in cells_. Insert and Erase must be given the same range for a shape, since that range
 * decides where it is stored. Emptied cells are recycled.
 */
#include "engine/physics/ShapeGrid.h"

namespace engine {
namespace {

constexpr std::size_t kInitialTableSize = 256;  // a power of two
// Clamping to this before the cast keeps far coordinates within int32, with room for the loops' ++
// past the last cell.
constexpr float kCoordLimit = 1073741824.0f;     // 2^30

void EraseValue(std::vector<std::uint32_t>& values, std::uint32_t value) {
  auto it = std::find(values.begin(), values.end(), value);
  // The last value fills the gap, so order within a cell is not kept.
  if (it == values.end()) return;
  *it = values.back();
  values.pop_back();
}

}  // namespace

// shift_ is 64 minus the table size's base-2 logarithm (256 is 2^8) and must change with
// kInitialTableSize.
ShapeGrid::ShapeGrid(float cellSize)
    : cellSize_(cellSize), inverseCellSize_(1.0f / cellSize), table_(kInitialTableSize), shift_(64 - 8) {}

std::int32_t ShapeGrid::CellCoord(float v) const {
  return static_cast<std::int32_t>(std::clamp(std::floor(v * inverseCellSize_), -kCoordLimit, kCoordLimit));
}

CellRange ShapeGrid::CellsOf(Vector2 min, Vector2 max) const {
  return {CellCoord(min.x), CellCoord(min.y), CellCoord(max.x), CellCoord(max.y)};
}

void ShapeGrid::Insert(std::uint32_t shape, const CellRange& cells) {
  // Very large shapes go to one list instead of filling many cells.
  if (cells.Count() > kMaxCellsPerShape) {
    oversized_.push_back(shape);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) cells_[FindOrAddCell(Key(x, y))].push_back(shape);
  if (occupied_.Count() == 0) {
    occupied_ = cells;
  } else {
    // This range only grows; Erase does not shrink it, so it may include empty cells.
    occupied_ = {std::min(occupied_.minX, cells.minX), std::min(occupied_.minY, cells.minY),
                 std::max(occupied_.maxX, cells.maxX), std::max(occupied_.maxY, cells.maxY)};
  }
}

void ShapeGrid::Erase(std::uint32_t shape, const CellRange& cells) {
  if (cells.Count() > kMaxCellsPerShape) {
    EraseValue(oversized_, shape);
    return;
  }
  for (std::int32_t y = cells.minY; y <= cells.maxY; ++y)
    for (std::int32_t x = cells.minX; x <= cells.maxX; ++x) {
      const std::uint64_t key = Key(x, y);
      const std::uint32_t cell = FindCell(key);
      if (cell == kEmpty) continue;
      EraseValue(cells_[cell], shape);
      if (cells_[cell].empty()) DropCell(key);
    }
}

std::span<const std::uint32_t> ShapeGrid::Cell(std::int32_t x, std::int32_t y) const {
  const std::uint32_t cell = FindCell(Key(x, y));
  if (cell == kEmpty) return {};
  // The span points into the cell's vector, so a later Insert or Erase can invalidate it.
  return cells_[cell];
}

std::uint32_t ShapeGrid::FindCell(std::uint64_t key) const {
  const std::size_t mask = table_.size() - 1;
  // Ends because the table is at most half full, so a probe meets an empty entry.
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    const Entry& e = table_[i];
    if (e.cell == kEmpty) return kEmpty;
    if (e.key == key) return e.cell;
  }
}

std::uint32_t ShapeGrid::FindOrAddCell(std::uint64_t key) {
  // With 256 entries, the 129th cell triggers growth, as 129 * 2 exceeds 256.
  if ((usedCells_ + 1) * 2 > table_.size()) Grow();
  const std::size_t mask = table_.size() - 1;
  std::size_t i = Home(key);
  for (; table_[i].cell != kEmpty; i = (i + 1) & mask)
    if (table_[i].key == key) return table_[i].cell;
  std::uint32_t cell;
  if (freeCells_.empty()) {
    cell = static_cast<std::uint32_t>(cells_.size());
    cells_.emplace_back();
  } else {
    // A recycled cell is already empty, since Erase drops a cell only then.
    cell = freeCells_.back();
    freeCells_.pop_back();
  }
  table_[i] = {key, cell};
  ++usedCells_;
  return cell;
}

void ShapeGrid::DropCell(std::uint64_t key) {
  // Linear probing without tombstones: shift later members of the probe run back into the hole.
  const std::size_t mask = table_.size() - 1;
  // The key must be present, or this search would not end.
  std::size_t hole = Home(key);
  while (table_[hole].key != key || table_[hole].cell == kEmpty) hole = (hole + 1) & mask;
  freeCells_.push_back(table_[hole].cell);
  for (std::size_t j = (hole + 1) & mask; table_[j].cell != kEmpty; j = (j + 1) & mask) {
    const std::size_t home = Home(table_[j].key);
    // An entry whose home lies after the hole stays: with hole 5 and j 7, home 6 stays but home 4
    // moves to 5. The second form handles runs that wrap past the table's end.
    const bool homeInGap = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (homeInGap) continue;
    table_[hole] = table_[j];
    hole = j;
  }
  table_[hole] = Entry{};
  --usedCells_;
}

void ShapeGrid::Grow() {
  std::vector<Entry> old(table_.size() * 2);
  old.swap(table_);
  --shift_;
  const std::size_t mask = table_.size() - 1;
  for (const Entry& e : old) {
    if (e.cell == kEmpty) continue;
    std::size_t i = Home(e.key);
    while (table_[i].cell != kEmpty) i = (i + 1) & mask;
    // Keys are unique, so any free slot will do; cell indices stay valid because cells_ is
    // untouched.
    table_[i] = e;
  }
}

}  // namespace engine

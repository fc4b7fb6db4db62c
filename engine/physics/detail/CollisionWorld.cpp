/*
 * Keeps shapes in reusable slots, mirrors the live ones into a uniform grid and answers rays,
 * overlap queries and trigger steps from it. A change to a shape's form, place, layer or flags
 * ends in Touch, which advances the world revision and refreshes the grid's copy; queries filter
 * on that copy and open the slot for the exact test or the result. A shape can lie in several
 * cells, so candidate walks mark slots with a shared stamp to handle each shape once. Rays go
 * through Cast, fed by a walk of the grid or by a batch gathered beforehand, which the next Touch
 * makes stale. StepTriggers compares the overlaps it finds with those of its previous call, so its
 * events depend on how often it is called.
 */
#include "engine/physics/detail/CollisionWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// Being the largest index value, it loses every "lower index" comparison, so the first shape found
// replaces it without a special case.
constexpr std::uint32_t kNoShape = std::numeric_limits<std::uint32_t>::max();

const char* KindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box:
      return "box";
    case ShapeKind::Polygon:
      return "polygon";
    case ShapeKind::Chain:
      return "chain";
  }
  return "shape";
}

// The layer later becomes a shift count (1u << layer) and is stored in 8 bits, so it has to be in
// range before it reaches a slot.
void CheckLayer(const char* operation, int layer) {
  if (layer < 0 || layer >= LayerMatrix::kLayerCount)
    throw std::out_of_range(
        fmt::format("CollisionWorld::{}: layer {} is outside 0..31", operation, layer));
}

// Runs a geometry setter, adding the operation to its complaint.
template <class F>
void WithContext(const char* operation, F&& f) {
  // Only std::invalid_argument, the setters' own complaint, is reworded; other exceptions such as
  // a failed allocation pass through unchanged.
  try {
    f();
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(fmt::format("CollisionWorld::{}: {}", operation, e.what()));
  }
}

}  // namespace

// The throw sits inside the initialiser so that the grid is never constructed with a zero,
// negative or non-finite cell size. NaN and infinity fail the isfinite test.
CollisionWorld::CollisionWorld(CollisionWorldSettings settings)
    : grid_(std::isfinite(settings.cellSize) && settings.cellSize > 0
                ? settings.cellSize
                : throw std::invalid_argument(
                      fmt::format("CollisionWorld: cell size {} must be finite and positive",
                                  settings.cellSize))),
      queriesHitTriggers_(settings.queriesHitTriggers) {}

// Shared path of the three Add methods: choose a slot, let `set` fill its geometry, and only then
// claim the slot and publish it to the grid. A throwing setter therefore leaves no half-made shape
// behind.
template <class SetGeometry>
ShapeId CollisionWorld::Add(const char* operation, const ShapeOptions& options, SetGeometry&& set) {
  // Checked before any slot is touched, so a bad layer leaves the world unchanged.
  CheckLayer(operation, options.layer);
  // A live shape on the free list would be overwritten: it keeps its slot, this one takes another.
  if (!freeSlots_.empty() &&
      !ZANDREL_ASSERT(freeSlots_.back() < slots_.size() && !slots_[freeSlots_.back()].alive,
                      "a shape slot on the free list is still in use"))
    freeSlots_.pop_back();
  // A recycled index is only read here and stays on the free list until the geometry has been
  // accepted.
  const bool fresh = freeSlots_.empty();
  const std::uint32_t index = fresh ? static_cast<std::uint32_t>(slots_.size()) : freeSlots_.back();
  if (fresh) {
    // slots_ and stamps_ are indexed alike and must grow and shrink together. The initial stamp 0
    // is one NextStamp never returns, so a new shape counts as not yet visited.
    slots_.emplace_back();
    stamps_.push_back(0);
  }
  Slot& slot = slots_[index];
  try {
    WithContext(operation, [&] { set(slot.geometry); });
  } catch (...) {
    // Undo the growth of both arrays. A recycled slot needs no undoing: it is still dead and its
    // index is still on the free list.
    if (fresh) {
      slots_.pop_back();
      stamps_.pop_back();
    }
    throw;
  }
  if (!fresh) freeSlots_.pop_back();
  slot.alive = true;
  slot.layer = static_cast<std::uint8_t>(options.layer);
  slot.trigger = options.trigger;
  slot.enabled = options.enabled;
  slot.user = options.user;
  // The flags and layer must be set by now, since Touch copies them into the grid. A recycled slot
  // holds the empty cell range left by its removal, so it is inserted anew rather than updated in
  // place.
  Touch(index, true);
  return {index, slot.generation};
}

ShapeId CollisionWorld::AddBox(Vector2 center, Vector2 halfSize, const ShapeOptions& options) {
  return Add("AddBox", options, [&](ShapeGeometry& g) { g.SetBox(center, halfSize); });
}

ShapeId CollisionWorld::AddPolygon(std::span<const Vector2> points, const ShapeOptions& options) {
  return Add("AddPolygon", options, [&](ShapeGeometry& g) { g.SetPolygon(points); });
}

ShapeId CollisionWorld::AddChain(std::span<const Vector2> points, const ShapeOptions& options) {
  return Add("AddChain", options, [&](ShapeGeometry& g) { g.SetChain(points); });
}

bool CollisionWorld::Remove(ShapeId id) {
  if (!IsValid(id)) return false;
  Slot& slot = slots_[id.index];
  // Must precede Touch, which takes a dead slot as the order to erase it from the grid.
  slot.alive = false;
  slot.user = nullptr;
  // Old handles stop matching at once. On overflow the generation goes from 4294967295 to 1,
  // skipping 0, which belongs to the null handle.
  slot.generation =
      slot.generation == std::numeric_limits<std::uint32_t>::max() ? 1 : slot.generation + 1;
  Touch(id.index, true);
  freeSlots_.push_back(id.index);
  return true;
}

void CollisionWorld::Reserve(std::size_t count) {
  // The free list is reserved too, so removing up to `count` shapes does not have to allocate
  // either.
  slots_.reserve(count);
  stamps_.reserve(count);
  freeSlots_.reserve(count);
}

void CollisionWorld::ReserveArea(Vector2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0)
    throw std::invalid_argument(
        fmt::format("CollisionWorld::ReserveArea: size ({}, {}) must be finite and not negative",
                    size.x, size.y));
  // A span of w units touches at most w / cell + 1 cells; beyond the grid's bound it grows in play.
  const auto cells = [&](float extent) {
    // With cells of 4 units, an extent of 10 gives ceil(2.5) + 1 = 4 cells: a span from 3.9 to
    // 13.9 touches cells 0 to 3. The limit is applied while still in double, because a huge extent
    // would not fit the integer conversion.
    const double n = std::ceil(static_cast<double>(extent) / grid_.cellSize()) + 1;
    return static_cast<std::int64_t>(std::min(n, double{ShapeGrid::kMostReservedCells}));
  };
  grid_.ReserveSpread(cells(size.x), cells(size.y));
}

void CollisionWorld::SetBox(ShapeId id, Vector2 center, Vector2 halfSize) {
  Slot& slot = Live(id, "SetBox");
  if (slot.geometry.kind() != ShapeKind::Box)
    throw std::invalid_argument(fmt::format("CollisionWorld::SetBox: shape {} is a {}, not a box",
                                            id.index, KindName(slot.geometry.kind())));
  // Compared before the setter overwrites the old size, and against the half size as given, since
  // one derived from the bounds could differ by rounding. A box that only moves keeps its form
  // revision.
  const bool sameSize = slot.geometry.boxHalfSize() == halfSize;
  // If this throws, Touch is not reached, and geometry, grid and revision still agree.
  WithContext("SetBox", [&] { slot.geometry.SetBox(center, halfSize); });
  Touch(id.index, !sameSize);
}

// The slot's kind decides how the points are read, so a shape stays a polygon or a chain for life.
// The form revision advances even when the new points are merely the old ones shifted.
void CollisionWorld::SetPoints(ShapeId id, std::span<const Vector2> points) {
  Slot& slot = Live(id, "SetPoints");
  switch (slot.geometry.kind()) {
    case ShapeKind::Box:
      throw std::invalid_argument(
          fmt::format("CollisionWorld::SetPoints: shape {} is a box; use SetBox", id.index));
    case ShapeKind::Polygon:
      WithContext("SetPoints", [&] { slot.geometry.SetPolygon(points); });
      break;
    case ShapeKind::Chain:
      WithContext("SetPoints", [&] { slot.geometry.SetChain(points); });
      break;
  }
  Touch(id.index, true);
}

void CollisionWorld::Translate(ShapeId id, Vector2 delta) {
  Slot& slot = Live(id, "Translate");
  // Testing both moved corners catches a NaN or infinite delta as well as a finite one that
  // overflows. It happens before the move, so a rejected call changes nothing.
  if (!ShapeGeometry::IsFinite(slot.geometry.min() + delta) ||
      !ShapeGeometry::IsFinite(slot.geometry.max() + delta))
    throw std::invalid_argument(
        fmt::format("CollisionWorld::Translate: moving shape {} by ({}, {}) leaves finite space",
                    id.index, delta.x, delta.y));
  slot.geometry.Translate(delta);
  // Moving keeps the form, so only the general revision advances.
  Touch(id.index, false);
}

void CollisionWorld::SetEnabled(ShapeId id, bool enabled) {
  Slot& slot = Live(id, "SetEnabled");
  // Returning early when nothing changes keeps the revision, and with it a current batch, valid.
  // The layer and trigger setters do the same.
  if (slot.enabled == enabled) return;
  slot.enabled = enabled;
  // A disabled shape stays in the grid with a layer bit of 0, so enabling it again need not insert
  // it.
  Touch(id.index, true);
}

void CollisionWorld::SetLayer(ShapeId id, int layer) {
  Slot& slot = Live(id, "SetLayer");
  CheckLayer("SetLayer", layer);
  if (slot.layer == layer) return;
  slot.layer = static_cast<std::uint8_t>(layer);
  Touch(id.index, true);
}

void CollisionWorld::SetTrigger(ShapeId id, bool trigger) {
  Slot& slot = Live(id, "SetTrigger");
  if (slot.trigger == trigger) return;
  slot.trigger = trigger;
  Touch(id.index, true);
}

// No Touch is needed: the grid holds no user pointer, and hits read it from the slot. A batch
// stays valid and reports the new pointer.
void CollisionWorld::SetUser(ShapeId id, void* user) { Live(id, "SetUser").user = user; }

// The bounds test must come first, as the index may be arbitrary. The alive test matters too: a
// removed slot already carries the generation its next shape will get.
bool CollisionWorld::IsValid(ShapeId id) const {
  return id.index < slots_.size() && slots_[id.index].alive &&
         slots_[id.index].generation == id.generation;
}

ShapeKind CollisionWorld::Kind(ShapeId id) const { return Live(id, "Kind").geometry.kind(); }
// The reference points into the slot storage, so do not keep it across an Add, which can move the
// slots, or past the shape's removal, after which the slot may be reused.
const ShapeGeometry& CollisionWorld::Geometry(ShapeId id) const {
  return Live(id, "Geometry").geometry;
}
Bounds CollisionWorld::GetBounds(ShapeId id) const {
  return Live(id, "GetBounds").geometry.bounds();
}
int CollisionWorld::Layer(ShapeId id) const { return Live(id, "Layer").layer; }
bool CollisionWorld::IsTrigger(ShapeId id) const { return Live(id, "IsTrigger").trigger; }
bool CollisionWorld::IsEnabled(ShapeId id) const { return Live(id, "IsEnabled").enabled; }
void* CollisionWorld::User(ShapeId id) const { return Live(id, "User").user; }

// Lets a caller walk the slots by number: free slots and numbers past the end give the null
// handle.
ShapeId CollisionWorld::IdAtSlot(std::uint32_t slot) const {
  if (slot >= slots_.size() || !slots_[slot].alive) return {};
  return {slot, slots_[slot].generation};
}

// The value comes from the world-wide counter, so a shape that reuses a slot gets a different one
// from its predecessor. Translate leaves it alone.
std::uint64_t CollisionWorld::FormRevision(ShapeId id) const {
  return Live(id, "FormRevision").formRevision;
}

CollisionWorld::Slot& CollisionWorld::Live(ShapeId id, const char* operation) {
  // Casting const away is sound because this overload is only called on a non-const world, whose
  // slots are mutable.
  return const_cast<Slot&>(std::as_const(*this).Live(id, operation));
}

const CollisionWorld::Slot& CollisionWorld::Live(ShapeId id, const char* operation) const {
  if (!IsValid(id))
    throw std::invalid_argument(fmt::format("CollisionWorld::{}: shape id {} (generation {}) is {}",
                                            operation, id.index, id.generation,
                                            id.IsNull() ? "null" : "stale"));
  return slots_[id.index];
}

// Brings the grid in line with a slot after a change; `form` says whether more than the position
// changed. Callers finish their edits to the slot first, because its current state is what gets
// copied.
void CollisionWorld::Touch(std::uint32_t index, bool form) {
  Slot& slot = slots_[index];
  slot.revision = ++revision_;
  if (form) slot.formRevision = revision_;
  if (!slot.alive) {
    // The range stored at the last insertion is used, since the grid must erase from exactly the
    // cells it filled. Resetting it afterwards marks the slot as absent from the grid.
    grid_.Erase(index, slot.cells);
    slot.cells = {};
    return;
  }
  // A disabled shape gets layer bit 0, which no mask can match, so queries need no separate
  // enabled test. Layer 3 gives 8, matching a mask with bit 3 set.
  const GridEntry entry{
      slot.geometry.min(),  slot.geometry.max(), index, slot.enabled ? 1u << slot.layer : 0u,
      slot.geometry.kind(), slot.trigger};
  const CellRange cells = grid_.CellsOf(entry.min, entry.max);
  // Small moves mostly stay within the same cells; then the copies are overwritten in place and
  // the cell lists keep their membership.
  if (cells == slot.cells) {
    grid_.Update(entry, cells);
    return;
  }
  grid_.Erase(index, slot.cells);
  grid_.Insert(entry, cells);
  slot.cells = cells;
}

bool CollisionWorld::Queryable(const GridEntry& entry, std::uint32_t layerMask) const {
  return (entry.layerBit & layerMask) && (queriesHitTriggers_ || !entry.trigger);
}

// Starts a new round of visits without clearing stamps_. When the counter wraps, old marks could
// equal new stamps, so all are zeroed and counting resumes at 1. Queries are const yet write this
// shared state, so a candidate callback must not start another stamped query: it would overwrite
// the marks of the walk in progress.
std::uint32_t CollisionWorld::NextStamp() const {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  return stamp_;
}

template <class F>
void CollisionWorld::ForEachCandidate(const CellRange& range, std::uint32_t stamp, F&& f) const {
  // The stamp comes from the caller so that shapes can be marked beforehand and left out. Sharing
  // a cell does not mean touching, so `f` still has to make the exact test.
  const auto visit = [&](std::span<const GridEntry> entries) {
    for (const GridEntry& e : entries) {
      if (stamps_[e.shape] == stamp) continue;
      stamps_[e.shape] = stamp;
      f(e);
    }
  };
  visit(grid_.oversized());
  grid_.ForEachCellIn(range, visit);
}

namespace {

// The ray of a cast with its direction made unit length, or nothing for a degenerate question.
std::optional<PreparedRay> PrepareRay(Vector2 origin, Vector2 direction, float distance) {
  // Written as !(distance > 0) so that NaN is rejected along with zero and negative values;
  // infinity passes.
  if (!ShapeGeometry::IsFinite(origin) || !ShapeGeometry::IsFinite(direction) || !(distance > 0))
    return std::nullopt;
  // Callers mostly pass unit directions already; skip the square root for those.
  const float squared = direction.SqrMagnitude();
  if (!(squared >= std::numeric_limits<float>::min()) || !std::isfinite(squared))
    return std::nullopt;  // too small to normalise
  return PreparedRay(origin,
                     std::abs(squared - 1) < 1e-6f ? direction : direction / std::sqrt(squared));
}

// Slack around bounds reaching to `p` so that rounding never drops a shape that a ray touches at
// exactly its closest distance.
float RoundingPad(Vector2 p) { return 1e-4f * (1 + std::abs(p.x) + std::abs(p.y)); }

}  // namespace

// `feed` hands spans of entries to `visit`, which returns the closest distance so far; a grid walk
// uses that to stop early. Entries may repeat and come in any order.
template <class Feed>
RaycastHit CollisionWorld::Cast(const PreparedRay& ray, float distance, std::uint32_t layerMask,
                                Feed&& feed) const {
  const Vector2 origin = ray.origin;
  float best = distance;
  std::uint32_t bestIndex = kNoShape;
  Vector2 bestNormal;  // of the closest shape when it is not a box
  Slab bestSlab{};     // of the closest shape when it is a box: its normal is made at the end
  bool bestIsBox = false;
  const bool hitsTriggers = queriesHitTriggers_;
  std::uint32_t stamp = 0;  // taken at the first shape that is not a box
  // Inlined into the walk of the cells: a call per cell costs about as much as its tests.
  const auto visit = [&](std::span<const GridEntry> entries) __attribute__((always_inline)) {
    // The closest hit so far in locals while a cell's entries are tested: the captured ones live in
    // memory, and a flag or distance updated there at every box chains each test to the last.
    float closest = best;
    std::uint32_t closestIndex = bestIndex;
    Slab closestSlab = bestSlab;
    bool closestIsBox = bestIsBox;
    for (const GridEntry& e : entries) {
      // A shape's layer and trigger flag say the same to every ray of a mask: easy to predict.
      if (!((e.layerBit & layerMask) != 0 && (hitsTriggers || !e.trigger))) continue;
      if (e.kind == ShapeKind::Box) {
        // Cheaper to test a box again in the next cell than to stamp it: the answer is the same.
        const Slab slab = SlabOf(ray, e.min, e.max);
        const float d = slab.Distance();
        // Bitwise, not short-circuit, and selects rather than a branch: whether a box is hit, and
        // is the closest so far, follows no pattern a predictor could learn.
        const bool take = slab.Hits(closest) & ((d < closest) | (e.shape < closestIndex));
        // A box met again in a later cell has the same distance and index as before, so it does
        // not replace itself.
        closest = take ? d : closest;
        closestIndex = take ? e.shape : closestIndex;
        closestSlab.enter = take ? slab.enter : closestSlab.enter;
        closestSlab.nearX = take ? slab.nearX : closestSlab.nearX;
        closestSlab.nearY = take ? slab.nearY : closestSlab.nearY;
        closestIsBox |= take;
        continue;
      }
      // The bounds of the ray up to the closest hit so far, with slack for rounding: most other
      // shapes lie outside them and are passed over before their exact test.
      if (std::isfinite(closest)) {
        const Vector2 end = origin + ray.direction * closest;
        const float pad = RoundingPad(end);
        if (e.max.x < std::min(origin.x, end.x) - pad ||
            e.min.x > std::max(origin.x, end.x) + pad ||
            e.max.y < std::min(origin.y, end.y) - pad || e.min.y > std::max(origin.y, end.y) + pad)
          continue;
      }
      // 0 can mean "no stamp yet" because NextStamp never returns it. Rays that meet only boxes
      // thus leave the stamps alone.
      if (stamp == 0) stamp = NextStamp();
      if (stamps_[e.shape] == stamp) continue;
      // Marked before the exact test, so a miss is not repeated in the next cell: the reach only
      // shrinks, and a shape missed now would be missed then too.
      stamps_[e.shape] = stamp;
      RayContact contact;
      if (!slots_[e.shape].geometry.Raycast(ray, closest, contact)) continue;
      // The test was limited to `closest`, so a hit is nearer or equally far. At equal distance
      // the lower index wins: with shape 7 held at distance 5, shape 3 at 5 replaces it and shape
      // 9 at 5 does not. The result is therefore independent of cell order.
      if (contact.distance < closest || e.shape < closestIndex) {
        closest = contact.distance;
        closestIndex = e.shape;
        bestNormal = contact.normal;
        closestIsBox = false;
      }
    }
    best = closest;
    bestIndex = closestIndex;
    bestSlab = closestSlab;
    bestIsBox = closestIsBox;
    return best;
  };
  feed(visit);

  RaycastHit hit;
  if (bestIndex == kNoShape) return hit;
  hit.point = origin + ray.direction * best;
  hit.normal = bestIsBox ? bestSlab.Normal(ray.direction) : bestNormal;
  hit.distance = best;
  // A hit at 2.5 on a ray of length 10 gives 0.25. PrepareRay has ruled out a zero length, and an
  // unbounded ray has no meaningful fraction, so it reports 0.
  hit.fraction = std::isinf(distance) ? 0.0f : best / distance;
  hit.shape = {bestIndex, slots_[bestIndex].generation};
  hit.user = slots_[bestIndex].user;
  return hit;
}

RaycastHit CollisionWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                   std::uint32_t layerMask) const {
  const std::optional<PreparedRay> ray = PrepareRay(origin, direction, distance);
  if (!ray) return {};
  return Cast(*ray, distance, layerMask, [&](const auto& visit) {
    float reach = distance;
    // Oversized shapes are not in the cells and must be tested separately. Going first, a hit on
    // one shortens the walk: struck at 3 on a ray of 100, only cells starting within 3 remain.
    if (!grid_.oversized().empty()) reach = visit(grid_.oversized());
    grid_.ForEachCellOnRay(*ray, reach, layerMask, visit);
  });
}

// Gathers the entries near a rectangle once, so that many short rays inside it can skip the grid.
// A world holds one batch at a time: beginning another replaces it, and a refused rectangle leaves
// none.
std::uint64_t CollisionWorld::BeginBatch(Vector2 min, Vector2 max, std::uint32_t layerMask) const {
  batch_.clear();
  batchOf_ = {};
  if (!ShapeGeometry::IsFinite(min) || !ShapeGeometry::IsFinite(max) || !(min.x <= max.x) ||
      !(min.y <= max.y))
    return 0;
  // The larger corner's slack is used on all sides, so shapes that just touch the rectangle's
  // border are kept despite rounding.
  const float pad = std::max(RoundingPad(min), RoundingPad(max));
  const Vector2 lo{min.x - pad, min.y - pad}, hi{max.x + pad, max.y + pad};
  // Trigger shapes are gathered too; Cast decides for each ray whether they count.
  ForEachCandidate(grid_.CellsOf(lo, hi), NextStamp(), [&](const GridEntry& e) {
    if ((e.layerBit & layerMask) && e.max.x >= lo.x && e.min.x <= hi.x && e.max.y >= lo.y &&
        e.min.y <= hi.y)
      batch_.push_back(e);
  });
  // Serials are unique across worlds, so a batch of another world is never taken for this one's.
  static std::atomic<std::uint64_t> serials{0};
  // The rectangle is stored without the slack, as rays are checked against what the caller asked
  // for. Serials start at 1, which leaves 0 free to mean "no batch".
  batchOf_ = {++serials, revision_, min, max, layerMask};
  return batchOf_.serial;
}

RaycastHit CollisionWorld::RaycastInBatch(std::uint64_t batch, Vector2 origin, Vector2 direction,
                                          float distance, std::uint32_t layerMask) const {
  const std::optional<PreparedRay> ray = PrepareRay(origin, direction, distance);
  if (!ray) return {};
  const Batch& b = batchOf_;
  const Vector2 end = origin + ray->direction * distance;  // not finite for an unbounded ray
  // The batch is used only if it can hold every shape the ray might hit: same serial, no change
  // since, the ray within the rectangle and its layers a subset of the batch's. Layers 0b0110
  // cover a ray with 0b0100 but not one with 0b1000. Otherwise the ordinary cast gives the answer,
  // so a stale batch costs time, not correctness.
  const bool inside = batch != 0 && batch == b.serial && b.revision == revision_ &&
                      (layerMask & ~b.layerMask) == 0 && std::min(origin.x, end.x) >= b.min.x &&
                      std::max(origin.x, end.x) <= b.max.x &&
                      std::min(origin.y, end.y) >= b.min.y && std::max(origin.y, end.y) <= b.max.y;
  if (!inside) return Raycast(origin, direction, distance, layerMask);
  if (batch_.empty()) return {};
  return Cast(*ray, distance, layerMask, [&](const auto& visit) { visit(batch_); });
}

template <class Test>
ShapeId CollisionWorld::FirstOverlap(const CellRange& range, std::uint32_t layerMask,
                                     Test&& test) const {
  // Finds the lowest overlapping slot index, so the walk cannot stop at the first hit. Comparing
  // indices first spares the exact test for shapes that could not win.
  std::uint32_t first = kNoShape;
  ForEachCandidate(range, NextStamp(), [&](const GridEntry& e) {
    if (e.shape < first && Queryable(e, layerMask) && test(slots_[e.shape].geometry))
      first = e.shape;
  });
  return first == kNoShape ? ShapeId{} : ShapeId{first, slots_[first].generation};
}

template <class Test>
void CollisionWorld::CollectOverlaps(const CellRange& range, std::uint32_t layerMask, Test&& test,
                                     std::vector<ShapeId>& out) const {
  out.clear();
  ForEachCandidate(range, NextStamp(), [&](const GridEntry& e) {
    if (Queryable(e, layerMask) && test(slots_[e.shape].geometry))
      out.push_back({e.shape, slots_[e.shape].generation});
  });
  // Candidates arrive in cell order, which changes as shapes move; sorting by index gives callers
  // a stable order. Each shape appears once, so there are no ties.
  std::sort(out.begin(), out.end(), [](ShapeId x, ShapeId y) { return x.index < y.index; });
}

ShapeId CollisionWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask) const {
  if (!ShapeGeometry::IsFinite(point)) return {};
  return FirstOverlap(grid_.CellsOf(point, point), layerMask,
                      [&](const ShapeGeometry& g) { return g.ContainsPoint(point); });
}

void CollisionWorld::OverlapPointAll(Vector2 point, std::uint32_t layerMask,
                                     std::vector<ShapeId>& out) const {
  // Cleared before the check, so that a non-finite point gives an empty result instead of the
  // caller's old contents.
  out.clear();
  if (!ShapeGeometry::IsFinite(point)) return;
  CollectOverlaps(
      grid_.CellsOf(point, point), layerMask,
      [&](const ShapeGeometry& g) { return g.ContainsPoint(point); }, out);
}

namespace {

// The query box as geometry, or false for a box that cannot be one. Boxes own no heap storage.
bool QueryBox(Vector2 center, Vector2 size, ShapeGeometry& box) {
  // Tested here because SetBox throws on such values, while a query should simply find nothing. A
  // zero size is allowed and acts as a point or segment.
  if (!ShapeGeometry::IsFinite(center) || !ShapeGeometry::IsFinite(size) || size.x < 0 ||
      size.y < 0)
    return false;
  // Queries take the full size: (4, 2) becomes half size (2, 1).
  box.SetBox(center, size * 0.5f);
  return true;
}

}  // namespace

ShapeId CollisionWorld::OverlapBox(Vector2 center, Vector2 size, std::uint32_t layerMask) const {
  ShapeGeometry box;
  if (!QueryBox(center, size, box)) return {};
  return FirstOverlap(grid_.CellsOf(box.min(), box.max()), layerMask,
                      [&](const ShapeGeometry& g) { return g.Overlaps(box); });
}

void CollisionWorld::OverlapBoxAll(Vector2 center, Vector2 size, std::uint32_t layerMask,
                                   std::vector<ShapeId>& out) const {
  out.clear();
  ShapeGeometry box;
  if (!QueryBox(center, size, box)) return;
  CollectOverlaps(
      grid_.CellsOf(box.min(), box.max()), layerMask,
      [&](const ShapeGeometry& g) { return g.Overlaps(box); }, out);
}

// Generations take part, so a shape that reuses a slot forms a different contact: the old pair
// exits and the new one enters. User pointers do not, so changing one does not break up a contact.
bool CollisionWorld::ContactBefore(const Contact& x, const Contact& y) {
  return std::tie(x.a.index, x.a.generation, x.b.index, x.b.generation) <
         std::tie(y.a.index, y.a.generation, y.b.index, y.b.generation);
}

// Returns the events since the previous call. The reference is to a buffer that the next call
// overwrites.
const std::vector<TriggerEvent>& CollisionWorld::StepTriggers() {
  std::vector<Contact>& now = scratchContacts_;
  now.clear();
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& trigger = slots_[i];
    if (!trigger.alive || !trigger.enabled || !trigger.trigger) continue;
    const std::uint32_t stamp = NextStamp();
    // Marking the trigger as already visited keeps it from being paired with itself.
    stamps_[i] = stamp;
    ForEachCandidate(trigger.cells, stamp, [&](const GridEntry& e) {
      const std::uint32_t j = e.shape;
      const Slot& other = slots_[j];
      // A pair of triggers is found from both sides; keep it once, from the lower index.
      if (!other.enabled || (other.trigger && j < i)) return;
      // The layer lookup goes first, sparing the exact test for pairs that may not interact.
      if (!layerMatrix_.Collides(trigger.layer, other.layer) ||
          !trigger.geometry.Overlaps(other.geometry))
        return;
      // The lower index always becomes `a`, with its user pointer alongside: trigger 5 meeting
      // shape 2 is stored as (2, 5). Without a fixed order the same pair could look different from
      // step to step.
      const bool iFirst = i < j;
      const ShapeId idI{i, trigger.generation}, idJ{j, other.generation};
      now.push_back(iFirst ? Contact{idI, idJ, trigger.user, other.user}
                           : Contact{idJ, idI, other.user, trigger.user});
    });
  }
  // The merge below needs both lists in this order; contacts_ has it from the previous call.
  std::sort(now.begin(), now.end(), ContactBefore);

  events_.clear();
  const auto emit = [&](const Contact& c, TriggerEventKind kind) {
    events_.push_back({c.a, c.b, c.userA, c.userB, kind});
  };
  // Walks both sorted lists side by side. With old contacts A, B and new ones B, C, it emits Exit
  // for A, Stay for B and Enter for C.
  std::size_t p = 0, n = 0;
  while (p < contacts_.size() || n < now.size()) {
    if (n == now.size() || (p < contacts_.size() && ContactBefore(contacts_[p], now[n]))) {
      // The stored contact is used, so an exit can still be reported after a shape is removed,
      // with the user pointers it had at the previous call.
      emit(contacts_[p++], TriggerEventKind::Exit);
    } else if (p == contacts_.size() || ContactBefore(now[n], contacts_[p])) {
      emit(now[n++], TriggerEventKind::Enter);
    } else {
      emit(now[n++], TriggerEventKind::Stay);
      ++p;
    }
  }
  // The new contacts become the basis for the next call, and the old buffer is kept as scratch
  // space with its capacity.
  contacts_.swap(now);
  return events_;
}

}  // namespace engine

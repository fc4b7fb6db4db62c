// The engine's collision layer: shapes on 32 layers, indexed in a uniform grid, answering ray casts
// and overlap queries and computing trigger contacts. It knows nothing of scene objects: each shape
// carries a `void* user` that the collider component wrapping it sets. Depends on engine/core only.
//
// Conventions
//   Units           world units, y up. Layers 0..31; a layer mask has bit n for layer n.
//   Ids             ShapeId with a generation. Mutators and accessors given a stale or null id
//                   throw std::invalid_argument naming the operation and the id; Remove of a stale
//                   id returns false instead, so double removal on teardown is harmless.
//   Bad geometry    Add*/Set* throw std::invalid_argument (see ShapeGeometry) and change nothing.
//   Queries         never throw; a degenerate question (non-finite origin, zero direction,
//                   distance <= 0 or NaN, negative box size) finds nothing. They see enabled shapes
//                   whose layer is in the mask; triggers too unless queriesHitTriggers is false.
//                   Ties between equally close shapes go to the lower slot index, so answers do
//                   not depend on the grid's internal order.
//   Steady state    queries and StepTriggers allocate nothing once storage has grown to the
//                   world's size; moving a shape allocates only while a cell needs more room
//                   than it has ever had.
//   Threads         one thread. Queries are const but share scratch stamps: no concurrent calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ShapeId.h"
#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/RaycastHit.h"
#include "engine/physics/detail/ShapeGeometry.h"
#include "engine/physics/detail/ShapeGrid.h"
#include "engine/physics/detail/TriggerEvent.h"

namespace engine {

struct CollisionWorldSettings {
  float cellSize = 2.0f;  // world units; about the size of a typical collider works best
  bool queriesHitTriggers = true;
};

struct ShapeOptions {
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  void* user = nullptr;
};

class CollisionWorld {
 public:
  // Throws std::invalid_argument when the cell size is not finite and positive.
  explicit CollisionWorld(CollisionWorldSettings settings = {});

  ShapeId AddBox(Vector2 center, Vector2 halfSize, const ShapeOptions& options = {});
  ShapeId AddPolygon(std::span<const Vector2> points, const ShapeOptions& options = {});
  ShapeId AddChain(std::span<const Vector2> points, const ShapeOptions& options = {});
  bool Remove(ShapeId id);  // false when the id is stale or null
  // Room for `count` shapes at once, so that adding and removing up to that many allocates
  // nothing for the shapes' own records (a chain or polygon still holds its points).
  void Reserve(std::size_t count);
  // Room in the grid for shapes spread over an area of `size` world units (wherever it lies), so
  // that shapes coming and going over such a spread allocate no grid storage. Throws
  // std::invalid_argument for a size that is negative or not finite.
  void ReserveArea(Vector2 size);

  // Reshaping keeps the kind: SetBox on boxes, SetPoints on polygons and chains.
  void SetBox(ShapeId id, Vector2 center, Vector2 halfSize);
  void SetPoints(ShapeId id, std::span<const Vector2> points);
  void Translate(ShapeId id, Vector2 delta);
  void SetEnabled(ShapeId id, bool enabled);
  void SetLayer(ShapeId id, int layer);  // 0..31, else std::out_of_range
  void SetTrigger(ShapeId id, bool trigger);
  void SetUser(ShapeId id, void* user);

  bool IsValid(ShapeId id) const;
  ShapeKind Kind(ShapeId id) const;
  const ShapeGeometry& Geometry(ShapeId id) const;
  Bounds GetBounds(ShapeId id) const;
  int Layer(ShapeId id) const;
  bool IsTrigger(ShapeId id) const;
  bool IsEnabled(ShapeId id) const;
  void* User(ShapeId id) const;
  std::size_t ShapeCount() const { return slots_.size() - freeSlots_.size(); }

  // Closest hit within `distance` (infinite allowed; the fraction is then 0) along `direction`
  // (normalised here). A ray whose origin lies inside a box or polygon hits it at distance 0 with
  // point = origin and normal = -direction: the mover reads that as "inside" and skips it.
  RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance,
                     std::uint32_t layerMask) const;

  // Rays in batches, for callers that cast several short rays inside one rectangle (a character's
  // parallel rays on one side): BeginBatch collects once the shapes in `layerMask` whose bounds
  // meet the rectangle and returns the batch's serial; RaycastInBatch then tests a ray against
  // that short list only. Its answer is exactly Raycast's. A ray reaching outside the rectangle,
  // a mask with layers outside the batch's, a serial other than the latest batch's, or any change
  // to the world since the batch began make it a plain Raycast. A non-finite or inverted rectangle
  // begins no batch (serial 0).
  std::uint64_t BeginBatch(Vector2 min, Vector2 max, std::uint32_t layerMask) const;
  RaycastHit RaycastInBatch(std::uint64_t batch, Vector2 origin, Vector2 direction, float distance,
                            std::uint32_t layerMask) const;
  std::size_t BatchSize() const { return batch_.size(); }  // shapes the latest batch collected

  // "First" is the lowest slot index; the All forms clear `out` and fill it in slot order.
  // Chains have no interior, so OverlapPoint never finds them. `size` is the box's full size.
  ShapeId OverlapPoint(Vector2 point, std::uint32_t layerMask) const;
  void OverlapPointAll(Vector2 point, std::uint32_t layerMask, std::vector<ShapeId>& out) const;
  ShapeId OverlapBox(Vector2 center, Vector2 size, std::uint32_t layerMask) const;
  void OverlapBoxAll(Vector2 center, Vector2 size, std::uint32_t layerMask,
                     std::vector<ShapeId>& out) const;

  // The trigger pass. A contact is a pair of enabled, overlapping shapes, at least one of them a
  // trigger, whose layers interact in layerMatrix(). Each call compares the contacts of now with
  // those of the previous call: Enter for new ones, Stay for kept ones, Exit for ended ones, sorted
  // by (a, b). Removal and disabling end contacts the same way, reported as Exit at the next call
  // (with the ids then stale after a removal, and the user pointers kept); a shape disabled and
  // re-enabled between two calls keeps its contacts. The vector is reused by the next call.
  const std::vector<TriggerEvent>& StepTriggers();

  LayerMatrix& layerMatrix() { return layerMatrix_; }
  const LayerMatrix& layerMatrix() const { return layerMatrix_; }
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  float cellSize() const { return grid_.cellSize(); }

  // Change tracking for mirrors of this world (the rigid-body simulation). Every change bumps
  // Revision(); ForEachSlotChangedSince calls f(slot) for each slot changed after `revision`, in
  // slot order, including slots freed since. IdAtSlot gives the live id there (null when free).
  // FormRevision(id) changes with everything except pure moves (Translate, SetBox of equal size).
  std::uint64_t Revision() const { return revision_; }
  template <class F>
  void ForEachSlotChangedSince(std::uint64_t revision, F&& f) const;
  ShapeId IdAtSlot(std::uint32_t slot) const;
  std::uint64_t FormRevision(ShapeId id) const;

 private:
  struct Slot {
    ShapeGeometry geometry;
    CellRange cells;
    void* user = nullptr;
    std::uint64_t revision = 0;
    std::uint64_t formRevision = 0;
    std::uint32_t generation = 1;
    std::uint8_t layer = 0;
    bool alive = false;
    bool trigger = false;
    bool enabled = true;
  };
  struct Contact {
    ShapeId a, b;  // a.index < b.index
    void* userA;
    void* userB;
  };
  static bool ContactBefore(const Contact& x, const Contact& y);

  template <class SetGeometry>
  ShapeId Add(const char* operation, const ShapeOptions& options, SetGeometry&& set);
  Slot& Live(ShapeId id, const char* operation);
  const Slot& Live(ShapeId id, const char* operation) const;
  // Records a change and brings the slot's grid entries up to date (removing them once dead).
  void Touch(std::uint32_t index, bool form);
  bool Queryable(const GridEntry& entry, std::uint32_t layerMask) const;
  std::uint32_t NextStamp() const;
  // The closest hit of a prepared ray among the entries `feed(ray, visit)` hands to `visit` (which
  // returns the distance beyond which nothing more is wanted).
  template <class Feed>
  RaycastHit Cast(const PreparedRay& ray, float distance, std::uint32_t layerMask,
                  Feed&& feed) const;
  // Calls f(entry) once per shape whose cells meet `range`.
  template <class F>
  void ForEachCandidate(const CellRange& range, std::uint32_t stamp, F&& f) const;
  template <class Test>
  void CollectOverlaps(const CellRange& range, std::uint32_t layerMask, Test&& test,
                       std::vector<ShapeId>& out) const;
  template <class Test>
  ShapeId FirstOverlap(const CellRange& range, std::uint32_t layerMask, Test&& test) const;

  ShapeGrid grid_;
  bool queriesHitTriggers_;
  LayerMatrix layerMatrix_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::uint64_t revision_ = 0;
  mutable std::vector<std::uint32_t> stamps_;  // per slot: the last query that tested it
  mutable std::uint32_t stamp_ = 0;
  struct Batch {
    std::uint64_t serial = 0;
    std::uint64_t revision = 0;  // of the world when it began
    Vector2 min, max;
    std::uint32_t layerMask = 0;
  };
  mutable Batch batchOf_;
  mutable std::vector<GridEntry> batch_;  // the latest batch's shapes, storage reused
  std::vector<Contact> contacts_;         // sorted; the previous trigger pass
  std::vector<Contact> scratchContacts_;
  std::vector<TriggerEvent> events_;
};

template <class F>
void CollisionWorld::ForEachSlotChangedSince(std::uint64_t revision, F&& f) const {
  if (revision >= revision_) return;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].revision > revision) f(i);
}

}  // namespace engine

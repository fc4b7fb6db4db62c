// The physics of one world (World::Service<PhysicsSystem>()): the collision shapes of its
// colliders, the Box2D bodies of its rigid bodies, and the physics stage of the frame.
//
// The physics stage (FrameStage::Physics, skipped by the world while the time scale is 0):
//   1. moved and changed colliders are rebuilt, layers re-read from their objects;
//   2. dynamic bodies are stepped by the scaled fixed step and move their objects;
//   3. the trigger pass: Enter / Stay / Exit go to the enabled behaviours of BOTH objects, each
//      given the other's collider, each call through the hook boundary (an exception is logged
//      and the other calls still happen).
//
// How contacts end:
//   - moving apart, or deactivating / disabling one side: Exit at the next physics step, only to
//     the side that is still active and enabled (the other collider still exists, and is passed);
//   - destroying one side: Exit to the surviving side at the destruction point itself (the end of
//     the frame of the Destroy call), because the destroyed collider is gone by the next step and
//     could not be handed over. The next step then reports nothing more for that pair. The quit
//     path (World::Quit) tells nobody.
//
// Moves reach the system through World::onObjectMoved (a handler installed before this system
// keeps being called first). A layer change without a move is picked up at the next physics step.
// Depends on engine/core and the collision layer of this module.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RayBatch2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/detail/CollisionWorld.h"
#include "engine/physics/detail/DynamicBodies.h"
#include "engine/physics/detail/PhysicsSettings.h"

namespace engine {

class World;
class GameObject;
class Collider2D;
class Rigidbody2D;

// What a shape's user pointer names: the collider, with its life token, so that an Exit reported
// after the collider has gone is recognised. Owned and recycled by the PhysicsSystem.
struct ColliderSlot {
  Collider2D* collider = nullptr;
  std::shared_ptr<LifeToken> life;
  bool alive() const { return life && life->alive; }
};

class PhysicsSystem {
 public:
  // Reads the project's physics settings; bad settings are logged and the defaults used.
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  const PhysicsSettings& settings() const { return settings_; }
  bool queriesHitTriggers() const { return shapes_.queriesHitTriggers(); }
  void SetQueriesHitTriggers(bool on) { shapes_.SetQueriesHitTriggers(on); }
  LayerMatrix& layerMatrix() { return shapes_.layerMatrix(); }

  // Queries; each first applies pending moves. Allocation-free in steady state. The rays are
  // inline: the movers cast hundreds a frame, and a call level is a measurable share of each.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    ApplyPendingMoves();
    return ToHit2D(shapes_.Raycast(origin, direction, distance, layerMask));
  }
  RayBatch2D BeginRayBatch(Vector2 min, Vector2 max, std::uint32_t layerMask);
  RaycastHit2D Raycast(const RayBatch2D& batch, Vector2 origin, Vector2 direction, float distance,
                       std::uint32_t layerMask) {
    ApplyPendingMoves();  // a move since the batch began makes this a plain cast
    return ToHit2D(shapes_.RaycastInBatch(batch.serial, origin, direction, distance, layerMask));
  }
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask);
  Collider2D* OverlapBox(Vector2 center, Vector2 size, std::uint32_t layerMask);

  // An addition: makes room ahead for the colliders in `root`'s subtree that have no shape yet
  // (instances built inactive, waiting in a pool), so that their first activation allocates
  // nothing here: their object's entry, their slot, their place in the lists and their shape's
  // record. Answers and events are unchanged.
  void Prepare(GameObject& root);
  // An addition: room in the collision grid for colliders spread over `size` world units (see
  // Physics2D::ReserveArea). Answers and events are unchanged.
  void ReserveArea(Vector2 size) { shapes_.ReserveArea(size); }

  // The physics stage (also callable directly by tests and tools).
  void Step();
  // Rebuilds the shapes of moved or changed colliders (inline: every query asks, most find none).
  void ApplyPendingMoves() {
    if (!dirty_.empty()) RebuildDirty();
  }

  std::size_t ColliderCount() const { return active_.size(); }

 private:
  // For the components.
  friend class Collider2D;
  friend class Rigidbody2D;
  void Add(Collider2D& collider);  // throws std::invalid_argument for impossible geometry
  void Remove(Collider2D& collider);
  void MarkDirty(Collider2D& collider);
  void ColliderDestroyed(Collider2D& collider);
  void AttachBodies(GameObject& object);  // gives enabled Rigidbody2Ds of the object their body
  void DetachBody(Rigidbody2D& body);
  Vector2 BodyVelocity(const Rigidbody2D& body) const;
  void SetBodyVelocity(Rigidbody2D& body, Vector2 velocity);
  void SetBodyGravityScale(Rigidbody2D& body, float scale);

  struct Contact {
    ColliderSlot* a;
    ColliderSlot* b;
  };

  void RebuildDirty();
  void OnObjectMoved(GameObject& object);
  void UpdateShape(Collider2D& collider);
  void PollLayers();
  void WriteBackBodies();
  void DispatchTriggers();
  void DrawColliders();
  void Deliver(ColliderSlot& to, ColliderSlot& other, TriggerEventKind kind);
  ColliderSlot* NewSlot(Collider2D& collider);
  void FreeSlot(ColliderSlot* slot);
  static Collider2D* ColliderOf(void* user) { return static_cast<ColliderSlot*>(user)->collider; }
  static RaycastHit2D ToHit2D(const RaycastHit& hit) {
    if (!hit) return {};
    return {hit.point, hit.normal, hit.distance, hit.fraction, ColliderOf(hit.user)};
  }

  World& world_;
  PhysicsSettings settings_;
  CollisionWorld shapes_;
  DynamicBodies bodies_;
  Subscription stage_;
  std::function<void(GameObject&)> previousMoved_;
  std::vector<Collider2D*> active_;  // registered colliders
  std::vector<Collider2D*> dirty_;   // to rebuild before the next query
  std::unordered_map<const GameObject*, std::vector<Collider2D*>> byObject_;
  std::vector<Rigidbody2D*> simulated_;  // rigid bodies that have a body in bodies_
  std::vector<std::unique_ptr<ColliderSlot>> slots_;
  std::vector<ColliderSlot*> freeSlots_;
  std::vector<ColliderSlot*> retired_;  // removed shapes whose Exit events are still to come
  std::vector<Contact> contacts_;       // trigger contacts reported and not yet ended
  std::size_t prepared_ = 0;            // colliders Prepare made room for, over the world's life
  std::vector<Ref<Collider2D>> preparing_;  // Prepare's scratch
};

}  // namespace engine

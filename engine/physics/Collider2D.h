// Base of the 2D collider components. While its behaviour is enabled and its object active, a
// collider keeps one shape in its world's PhysicsSystem; the shape follows the object (position
// and lossy scale; shapes stay axis-aligned, so rotation moves only the offset) and its layer
// follows the object's layer. Moves are applied before the next query or physics step.
//
// Trigger hooks (OnTriggerEnter2D/Stay2D/Exit2D) go to the enabled behaviours of the collider's
// own object; see PhysicsSystem.h for when contacts end.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ShapeId.h"

namespace engine {

class Registry;

class CollisionWorld;
class Rigidbody2D;
struct ShapeOptions;
struct ColliderSlot;

class Collider2D : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }  // local units, before the object's scale
  void SetOffset(Vector2 offset);

  // World-space bounds of the shape as the object stands now.
  virtual Bounds bounds() const = 0;
  // The Rigidbody2D on this object or its nearest ancestor, or null.
  Ref<Rigidbody2D> attachedRigidbody() const;
  // True while the collider has a shape in the world (active and enabled).
  bool registered() const { return !shape_.IsNull(); }
  ShapeId shape() const { return shape_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape as the object stands now; both throw std::invalid_argument for impossible geometry.
  virtual ShapeId AddShape(CollisionWorld& world, const ShapeOptions& options) = 0;
  virtual void UpdateShape(CollisionWorld& world, ShapeId id) = 0;
  // Tells the world that the shape must be rebuilt before the next query.
  void MarkChanged();

 private:
  friend class PhysicsSystem;
  friend void RegisterPhysicsTypes(Registry& r);
  bool isTrigger_ = false;
  Vector2 offset_;
  ShapeId shape_;
  ColliderSlot* slot_ = nullptr;  // owned by the PhysicsSystem
  int layer_ = 0;                 // the layer the shape has
  bool dirty_ = false;
  std::size_t activeIndex_ = 0;  // place in the system's list of registered colliders
};

}  // namespace engine

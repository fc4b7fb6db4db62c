/*
 * Ties a collider's enabling, disabling and destruction to its world's PhysicsSystem, and reports
 * property changes to it.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsSystem.h"

namespace engine {

void Collider2D::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  MarkChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  MarkChanged();
}

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

void Collider2D::MarkChanged() {
  // Without a shape there is nothing to refresh.
  if (registered()) world().Service<PhysicsSystem>().MarkDirty(*this);
}

void Collider2D::OnEnable() { world().Service<PhysicsSystem>().Add(*this); }

void Collider2D::OnDisable() {
  // FindService can give null, so disabling without a physics system does nothing, whereas
  // OnEnable uses Service.
  if (PhysicsSystem* system = world().FindService<PhysicsSystem>()) system->Remove(*this);
}

void Collider2D::OnDestroy() {
  if (PhysicsSystem* system = world().FindService<PhysicsSystem>())
    system->ColliderDestroyed(*this);
}

}  // namespace engine

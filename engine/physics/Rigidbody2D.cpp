/*
 * Holds a body's settings and passes them on to the PhysicsSystem while a collider carries the
 * simulated body.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/detail/PhysicsSystem.h"

namespace engine {

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  PhysicsSystem* system = world().FindService<PhysicsSystem>();
  // Detaching comes before bodyType_ changes, so the system still sees the old type; attaching
  // afterwards sees the new one.
  if (system) system->DetachBody(*this);
  bodyType_ = type;
  if (system && isActiveAndEnabled()) system->AttachBodies(gameObject());
}

Vector2 Rigidbody2D::velocity() const {
  // While a body exists the system's velocity is the answer, since simulation can move it away
  // from the value last set.
  if (PhysicsSystem* system = world().FindService<PhysicsSystem>(); system && bodyCollider_)
    return system->BodyVelocity(*this);
  return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  if (PhysicsSystem* system = world().FindService<PhysicsSystem>(); system && bodyCollider_)
    system->SetBodyVelocity(*this, velocity);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (PhysicsSystem* system = world().FindService<PhysicsSystem>(); system && bodyCollider_)
    system->SetBodyGravityScale(*this, scale);
}

void Rigidbody2D::OnEnable() { world().Service<PhysicsSystem>().AttachBodies(gameObject()); }

void Rigidbody2D::OnDisable() {
  if (PhysicsSystem* system = world().FindService<PhysicsSystem>()) system->DetachBody(*this);
}

}  // namespace engine

/*
 * Describes the physics components and the body type enumeration to the registry, binding each
 * data name to a member.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/data/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsTypes(Registry& r) {
  r.Enum("RigidbodyType2D", kRigidbodyType2DNames);
  // These members are private and reachable through the friend declarations. A member pointer
  // bypasses setters such as SetSize, so writing through it does not run MarkChanged.
  r.Component<BoxCollider2D>("BoxCollider2D")
      .Field("isTrigger", &Collider2D::isTrigger_)
      .Field("offset", &Collider2D::offset_)
      .Field("size", &BoxCollider2D::size_);
  r.Component<EdgeCollider2D>("EdgeCollider2D")
      .Field("isTrigger", &Collider2D::isTrigger_)
      .Field("offset", &Collider2D::offset_)
      .Field("points", &EdgeCollider2D::points_);
  r.Component<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::bodyType_)
      .Field("velocity", &Rigidbody2D::velocity_)
      .Field("gravityScale", &Rigidbody2D::gravityScale_);
}

}  // namespace engine

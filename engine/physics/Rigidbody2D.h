// A physics body for the colliders of its own object. Dynamic bodies are simulated by Box2D
// (DynamicBodies) at the physics stage and move their object; kinematic bodies follow their
// object and push dynamic ones; static ones are scenery, as a collider without a body is.
// One body per Rigidbody2D: the first box or polygon collider on the object carries it (edges
// have no mass). Colliders on child objects report this body as attachedRigidbody but are not
// simulated with it.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Registry;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<RigidbodyType2D, std::string_view>, 3> kRigidbodyType2DNames{{
    {RigidbodyType2D::Dynamic, "Dynamic"},
    {RigidbodyType2D::Kinematic, "Kinematic"},
    {RigidbodyType2D::Static, "Static"},
}};

class Rigidbody2D : public Behaviour {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  // Units per second. Kept while there is no simulated body, and given to it when it appears.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // The collider whose shape carries the body, or null.
  Collider2D* bodyCollider() const { return bodyCollider_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend void RegisterPhysicsTypes(Registry& r);
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;
  float gravityScale_ = 1;
  Collider2D* bodyCollider_ = nullptr;
};

}  // namespace engine

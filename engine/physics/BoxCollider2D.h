// An axis-aligned box collider: `size` in local units about the offset, scaled by the object's
// lossy scale (a negative scale mirrors, it does not shrink the box below zero).
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  Bounds bounds() const override;

 protected:
  ShapeId AddShape(CollisionWorld& world, const ShapeOptions& options) override;
  void UpdateShape(CollisionWorld& world, ShapeId id) override;

 private:
  friend void RegisterPhysicsTypes(Registry& r);
  Vector2 size_{1, 1};
};

}  // namespace engine

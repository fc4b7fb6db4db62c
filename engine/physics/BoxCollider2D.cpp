/*
 * Computes a box collider's world rectangle from its size, offset and transform, and hands it to
 * the CollisionWorld on adding or updating the shape.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/CollisionWorld.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  MarkChanged();
}

Bounds BoxCollider2D::bounds() const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  // Extents are half sizes: size 2 at scale -3 gives 3.
  return {t.TransformPoint(offset()).xy(),
          {std::abs(size_.x * scale.x) / 2, std::abs(size_.y * scale.y) / 2}};
}

ShapeId BoxCollider2D::AddShape(CollisionWorld& world, const ShapeOptions& options) {
  const Bounds b = bounds();
  return world.AddBox(b.center, b.extents, options);
}

void BoxCollider2D::UpdateShape(CollisionWorld& world, ShapeId id) {
  const Bounds b = bounds();
  world.SetBox(id, b.center, b.extents);
}

}  // namespace engine

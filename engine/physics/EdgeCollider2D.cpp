/*
 * Keeps a polyline's local points and turns them into world points for the collision shape and its
 * bounds.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/CollisionWorld.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  MarkChanged();
}

void EdgeCollider2D::ComputeWorldPoints() const {
  worldPoints_.clear();
  const Transform& t = transform();
  // The offset is added before the transform, so it is scaled and rotated with the points.
  for (Vector2 p : points_) worldPoints_.push_back(t.TransformPoint(p + offset()).xy());
}

Bounds EdgeCollider2D::bounds() const {
  ComputeWorldPoints();
  // Without points the loop would leave lo above hi, an inverted box; a zero-size one at the
  // object is returned.
  if (worldPoints_.empty()) return {transform().position().xy(), {}};
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-lo.x, -lo.y};
  for (Vector2 p : worldPoints_) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

ShapeId EdgeCollider2D::AddShape(CollisionWorld& world, const ShapeOptions& options) {
  ComputeWorldPoints();
  return world.AddChain(worldPoints_, options);
}

void EdgeCollider2D::UpdateShape(CollisionWorld& world, ShapeId id) {
  ComputeWorldPoints();
  world.SetPoints(id, worldPoints_);
}

}  // namespace engine

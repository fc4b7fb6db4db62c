// An open polyline collider (uneven ground, slopes): two-sided segments without an interior, so
// overlap-point queries never find it. Points are local (offset added), at least two, and each
// segment at least ShapeGeometry::kMinEdgeLength long once scaled.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  Bounds bounds() const override;

 protected:
  ShapeId AddShape(CollisionWorld& world, const ShapeOptions& options) override;
  void UpdateShape(CollisionWorld& world, ShapeId id) override;

 private:
  friend void RegisterPhysicsTypes(Registry& r);
  // Fills worldPoints_ (kept between calls, so moving allocates nothing).
  void ComputeWorldPoints() const;
  std::vector<Vector2> points_{{-1, 0}, {1, 0}};
  mutable std::vector<Vector2> worldPoints_;
};

}  // namespace engine

// The answer of CollisionWorld::Raycast. Without a hit every field keeps its zero value (point and
// normal (0, 0), distance 0, fraction 0, null shape, null user), which is what callers that store
// results per ray expect to read back.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ShapeId.h"

namespace engine {

struct RaycastHit {
  Vector2 point;
  Vector2 normal;      // unit length, facing back towards the ray's origin
  float distance = 0;  // world units from the origin
  float fraction = 0;  // distance / the cast's maximum distance (0 for an unbounded cast)
  ShapeId shape;
  void* user = nullptr;  // the shape's user pointer

  constexpr explicit operator bool() const { return !shape.IsNull(); }
};

}  // namespace engine

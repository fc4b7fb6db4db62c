// The answer of a Physics2D ray cast. Without a hit every field is zero and the collider null.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Vector2 point;
  Vector2 normal;                  // unit length, facing back towards the ray's origin
  float distance = 0;              // world units from the origin; 0 also when the ray starts inside
  float fraction = 0;              // distance / the cast's distance (0 for an unbounded cast)
  Collider2D* collider = nullptr;  // valid for the frame of the query

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine

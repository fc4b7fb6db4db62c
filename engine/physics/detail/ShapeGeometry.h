// The exact form of one collision shape in world coordinates, and the three exact tests the world
// needs on it: point containment, overlap with another shape, and a ray. No indexing, no flags.
//
// Kinds:
//   Box      axis-aligned, by centre and half size (half size >= 0; a zero extent is a segment or
//            a point, still hit by rays that cross it).
//   Polygon  convex, 3..8 vertices in either winding (stored counter-clockwise). For slopes.
//   Chain    an open polyline of 2 or more points: two-sided segments without an interior, so it
//            never contains a point. For uneven ground.
// Boxes and polygons are closed sets: touching counts as overlapping, and a point on the outline is
// inside. Edges shorter than kMinEdgeLength, and polygons of less area than its square, are
// rejected: their normals and masses would be noise.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ShapeKind : std::uint8_t { Box, Polygon, Chain };

// Where a ray meets a shape: distance along the unit direction and the surface normal there.
struct RayContact {
  float distance = 0;
  Vector2 normal;
};

// A ray set up once for testing many shapes: origin, unit direction and its per-axis inverse.
struct PreparedRay {
  PreparedRay(Vector2 origin_, Vector2 unitDirection)
      : origin(origin_),
        direction(unitDirection),
        inverse(Inverse(unitDirection.x), Inverse(unitDirection.y)) {}
  Vector2 origin, direction;
  // Along an axis the ray does not move, a huge finite factor instead of infinity: slab bounds
  // then come out as +-huge (or 0 exactly on the slab's edge), never NaN.
  Vector2 inverse;

 private:
  static float Inverse(float d) { return d != 0 ? 1 / d : 1e30f; }
};

// The slab test of a ray against the closed box [min, max]: the distances at which it enters the
// box on each axis and leaves it (before any length limit). Entering at or before 0 is starting
// inside. Branch-free: it runs for most candidates of a cast.
struct Slab {
  float nearX, nearY, enter, exit;
  // Hit within maxDistance (inclusive).
  bool Hits(float maxDistance) const {
    return std::max(enter, 0.0f) <= std::min(exit, maxDistance);
  }
  float Distance() const { return enter <= 0 ? 0.0f : enter; }
  // The face entered: -direction from inside, else the entered side's axis normal. Selects, not
  // branches: which face a ray enters is as unpredictable as its direction.
  Vector2 Normal(Vector2 direction) const {
    const bool inside = enter <= 0, xFace = nearX >= nearY;
    const float x = direction.x > 0 ? -1.0f : 1.0f, y = direction.y > 0 ? -1.0f : 1.0f;
    return {inside ? -direction.x : (xFace ? x : 0.0f), inside ? -direction.y : (xFace ? 0.0f : y)};
  }
};

inline Slab SlabOf(const PreparedRay& ray, Vector2 min, Vector2 max) {
  const float x1 = (min.x - ray.origin.x) * ray.inverse.x,
              x2 = (max.x - ray.origin.x) * ray.inverse.x;
  const float y1 = (min.y - ray.origin.y) * ray.inverse.y,
              y2 = (max.y - ray.origin.y) * ray.inverse.y;
  const float nearX = std::min(x1, x2), nearY = std::min(y1, y2);
  return {nearX, nearY, std::max(nearX, nearY), std::min(std::max(x1, x2), std::max(y1, y2))};
}

// A ray against the closed box [min, max] up to maxDistance (inclusive); from inside it gives
// distance 0 with the normal -direction.
inline bool RaycastAabb(const PreparedRay& ray, Vector2 min, Vector2 max, float maxDistance,
                        RayContact& out) {
  const Slab slab = SlabOf(ray, min, max);
  if (!slab.Hits(maxDistance)) return false;
  out = {slab.Distance(), slab.Normal(ray.direction)};
  return true;
}

class ShapeGeometry {
 public:
  static constexpr int kMaxPolygonVertices = 8;
  static constexpr float kMinEdgeLength = 0.01f;  // world units

  static bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

  // Each setter throws std::invalid_argument saying what is wrong (non-finite value, negative
  // half size, too few or too many points, a short edge, a polygon that is not convex) and leaves
  // the geometry as it was.
  void SetBox(Vector2 center, Vector2 halfSize);
  void SetPolygon(std::span<const Vector2> points);
  void SetChain(std::span<const Vector2> points);
  void Translate(Vector2 delta);

  ShapeKind kind() const { return kind_; }
  Vector2 min() const { return min_; }
  Vector2 max() const { return max_; }
  Bounds bounds() const { return {(min_ + max_) * 0.5f, (max_ - min_) * 0.5f}; }
  // A box's half size exactly as given (the bounds' extents may differ by rounding); else zero.
  Vector2 boxHalfSize() const { return halfSize_; }
  // Vertices of a polygon (counter-clockwise) or chain; empty for a box.
  std::span<const Vector2> points() const { return points_; }

  bool ContainsPoint(Vector2 p) const;
  bool Overlaps(const ShapeGeometry& other) const;
  // A ray up to `maxDistance` (inclusive, may be infinite). An origin inside a box or polygon
  // gives distance 0 with the normal -direction. Chains are hit from either side, the normal
  // facing the origin.
  bool Raycast(const PreparedRay& ray, float maxDistance, RayContact& out) const;

 private:
  // Calls f with each convex piece (the box, the polygon, or each chain segment) until f says true.
  template <class F>
  bool AnyPart(F&& f) const;

  ShapeKind kind_ = ShapeKind::Box;
  Vector2 min_, max_;
  Vector2 halfSize_;
  std::vector<Vector2> points_;
  // Polygon: outward normal of edge i (points_[i] -> points_[i+1]). Chain: a unit normal of
  // segment i, on its right-hand side.
  std::vector<Vector2> normals_;
};

}  // namespace engine

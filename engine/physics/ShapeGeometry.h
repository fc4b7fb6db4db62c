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
// inside. Edges shorter than kMinEdgeLength are rejected, since their normals would be noise.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class ShapeKind : std::uint8_t { Box, Polygon, Chain };

// Where a ray meets a shape: distance along the unit direction and the surface normal there.
struct RayContact {
  float distance = 0;
  Vector2 normal;
};

class ShapeGeometry {
 public:
  static constexpr int kMaxPolygonVertices = 8;
  static constexpr float kMinEdgeLength = 0.01f;  // world units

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
  // A ray from `origin` along the unit `direction`, up to `maxDistance` (inclusive, may be
  // infinite). An origin inside a box or polygon gives distance 0 with the normal -direction.
  // Chains are hit from either side, the normal facing the origin.
  bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, RayContact& out) const;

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

/*
 * Builds a box, convex polygon or chain in world coordinates and answers point, overlap and ray
 * tests on it. Each setter checks its input before writing, then stores bounds, points and unit
 * normals, which the tests read together and so must stay in step. Overlaps rejects on the bounds
 * first, then has AnyPart cut both shapes into convex pieces and compares them on separating axes.
 * Raycast clips against polygon edges or intersects chain segments once the bounds are hit.
 */
#include "engine/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// To the right of an edge is outward when a polygon runs counter-clockwise: its bottom edge (1, 0)
// gives (0, -1).
Vector2 RightNormal(Vector2 edge) { return Vector2{edge.y, -edge.x}.Normalized(); }

void CheckPoints(std::span<const Vector2> points, std::size_t minCount, std::size_t maxCount,
                 const char* what) {
  if (points.size() < minCount || points.size() > maxCount)
    throw std::invalid_argument(
        fmt::format("a {} needs {} to {} points, got {}", what, minCount, maxCount, points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!ShapeGeometry::IsFinite(points[i]))
      throw std::invalid_argument(
          fmt::format("{} point {} is not finite ({}, {})", what, i, points[i].x, points[i].y));
}

void CheckEdge(Vector2 a, Vector2 b, std::size_t index, const char* what) {
  if ((b - a).Magnitude() < ShapeGeometry::kMinEdgeLength)
    throw std::invalid_argument(fmt::format("{} edge {} is shorter than {} units", what, index,
                                            ShapeGeometry::kMinEdgeLength));
}

// A convex piece of a shape for the separating-axis test: its vertices and the axes to try.
struct ConvexPart {
  // Borrowed pointers: a box's corners and a chain segment's axes live on AnyPart's stack, so a
  // part must not outlive the callback.
  const Vector2* vertices;
  int vertexCount;
  const Vector2* axes;
  int axisCount;
};

}  // namespace

template <class F>
bool ShapeGeometry::AnyPart(F&& f) const {
  switch (kind_) {
    case ShapeKind::Box: {
      static constexpr Vector2 kAxes[2] = {{1, 0}, {0, 1}};
      const Vector2 corners[4] = {min_, {max_.x, min_.y}, max_, {min_.x, max_.y}};
      return f(ConvexPart{corners, 4, kAxes, 2});
    }
    case ShapeKind::Polygon:
      return f(ConvexPart{points_.data(), static_cast<int>(points_.size()), normals_.data(),
                          static_cast<int>(normals_.size())});
    case ShapeKind::Chain:
      for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        // A segment has no area: its own direction separates collinear neighbours.
        const Vector2 axes[2] = {normals_[i], {-normals_[i].y, normals_[i].x}};
        if (f(ConvexPart{&points_[i], 2, axes, 2})) return true;
      }
      return false;
  }
  return false;
}

namespace {

void Project(const ConvexPart& part, Vector2 axis, float& lo, float& hi) {
  lo = hi = Vector2::Dot(part.vertices[0], axis);
  for (int i = 1; i < part.vertexCount; ++i) {
    const float p = Vector2::Dot(part.vertices[i], axis);
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
}

bool SeparatedOnAxes(const ConvexPart& axesOf, const ConvexPart& a, const ConvexPart& b) {
  for (int i = 0; i < axesOf.axisCount; ++i) {
    float aLo, aHi, bLo, bHi;
    Project(a, axesOf.axes[i], aLo, aHi);
    Project(b, axesOf.axes[i], bLo, bHi);
    // Strict comparisons let intervals that share just an end value meet, so touching parts
    // overlap.
    if (aHi < bLo || bHi < aLo) return true;
  }
  return false;
}

// One part's axes are not enough: two parts may overlap on all of them and still be split by an
// axis of the other, as when a slanted edge passes a box corner.
bool PartsOverlap(const ConvexPart& a, const ConvexPart& b) {
  return !SeparatedOnAxes(a, a, b) && !SeparatedOnAxes(b, a, b);
}

}  // namespace

void ShapeGeometry::SetBox(Vector2 center, Vector2 halfSize) {
  if (!IsFinite(center) || !IsFinite(halfSize))
    throw std::invalid_argument(
        fmt::format("box centre ({}, {}) or half size ({}, {}) is not finite", center.x, center.y,
                    halfSize.x, halfSize.y));
  if (halfSize.x < 0 || halfSize.y < 0)
    throw std::invalid_argument(
        fmt::format("box half size ({}, {}) is negative", halfSize.x, halfSize.y));
  kind_ = ShapeKind::Box;
  halfSize_ = halfSize;
  min_ = center - halfSize;
  max_ = center + halfSize;
  points_.clear();
  normals_.clear();
}

void ShapeGeometry::SetPolygon(std::span<const Vector2> points) {
  CheckPoints(points, 3, kMaxPolygonVertices, "polygon");
  const std::size_t n = points.size();
  // Twice the signed area, by the shoelace sum: a unit square gives +2 counter-clockwise and -2
  // clockwise, so the sign tells the winding.
  float area2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    CheckEdge(points[i], points[(i + 1) % n], i, "polygon");
    area2 += Cross(points[i], points[(i + 1) % n]);
  }
  // A sliver would give the rigid-body mirror a degenerate mass; refuse it here, with its reason.
  if (std::abs(area2) * 0.5f < kMinEdgeLength * kMinEdgeLength)
    throw std::invalid_argument(fmt::format("polygon area {} is below {} square units",
                                            std::abs(area2) * 0.5f,
                                            kMinEdgeLength * kMinEdgeLength));
  const bool clockwise = area2 < 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 e1 = points[(i + 1) % n] - points[i],
                  e2 = points[(i + 2) % n] - points[(i + 1) % n];
    // The sign flip makes a convex corner positive in either winding. Scaled by both edge lengths,
    // the limit below applies to the sine of the turn, whatever the polygon's size; the negated
    // comparison also refuses NaN.
    const float turn = clockwise ? -Cross(e1, e2) : Cross(e1, e2);
    // Collinear or reflex corners are refused: a straight corner adds nothing, a reflex one breaks
    // the convex tests.
    if (!(turn > 1e-6f * e1.Magnitude() * e2.Magnitude()))
      throw std::invalid_argument(
          fmt::format("polygon is not strictly convex at point {}", (i + 1) % n));
  }
  kind_ = ShapeKind::Polygon;
  halfSize_ = {};
  points_.assign(points.begin(), points.end());
  // Must come before the normals are taken, because RightNormal points outward for
  // counter-clockwise order alone.
  if (clockwise) std::reverse(points_.begin(), points_.end());
  normals_.resize(n);
  min_ = max_ = points_[0];
  for (std::size_t i = 0; i < n; ++i) {
    normals_[i] = RightNormal(points_[(i + 1) % n] - points_[i]);
    min_ = {std::min(min_.x, points_[i].x), std::min(min_.y, points_[i].y)};
    max_ = {std::max(max_.x, points_[i].x), std::max(max_.y, points_[i].y)};
  }
}

void ShapeGeometry::SetChain(std::span<const Vector2> points) {
  CheckPoints(points, 2, std::numeric_limits<std::size_t>::max(), "chain");
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    CheckEdge(points[i], points[i + 1], i, "chain");
  kind_ = ShapeKind::Chain;
  halfSize_ = {};
  points_.assign(points.begin(), points.end());
  // One normal per segment. The last point starts none, but the loop still visits it to widen the
  // bounds.
  normals_.resize(points_.size() - 1);
  min_ = max_ = points_[0];
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (i + 1 < points_.size()) normals_[i] = RightNormal(points_[i + 1] - points_[i]);
    min_ = {std::min(min_.x, points_[i].x), std::min(min_.y, points_[i].y)};
    max_ = {std::max(max_.x, points_[i].x), std::max(max_.y, points_[i].y)};
  }
}

// Normals and half size do not depend on position, so they stay as they are.
void ShapeGeometry::Translate(Vector2 delta) {
  min_ += delta;
  max_ += delta;
  for (Vector2& p : points_) p += delta;
}

bool ShapeGeometry::ContainsPoint(Vector2 p) const {
  switch (kind_) {
    case ShapeKind::Box:
      return p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y;
    case ShapeKind::Polygon:
      // A dot product of exactly 0 puts the point on the edge's line, which still counts as
      // inside.
      for (std::size_t i = 0; i < points_.size(); ++i)
        if (Vector2::Dot(normals_[i], p - points_[i]) > 0) return false;
      return true;
    case ShapeKind::Chain:
      return false;
  }
  return false;
}

bool ShapeGeometry::Overlaps(const ShapeGeometry& other) const {
  if (max_.x < other.min_.x || other.max_.x < min_.x || max_.y < other.min_.y ||
      other.max_.y < min_.y)
    return false;
  // For two boxes the bounds are the shapes themselves, so the test above has settled it.
  if (kind_ == ShapeKind::Box && other.kind_ == ShapeKind::Box) return true;
  return AnyPart([&](const ConvexPart& a) {
    return other.AnyPart([&](const ConvexPart& b) { return PartsOverlap(a, b); });
  });
}

bool ShapeGeometry::Raycast(const PreparedRay& ray, float maxDistance, RayContact& out) const {
  const Vector2 origin = ray.origin, direction = ray.direction;
  // Decided before the clipping below, which needs an entering edge ahead of the origin and finds
  // none from inside.
  if (kind_ == ShapeKind::Polygon && ContainsPoint(origin)) {
    out = {0, -direction};
    return true;
  }
  // The bounds answer a box exactly and reject most misses of the other kinds.
  RayContact box;
  if (!RaycastAabb(ray, min_, max_, maxDistance, box)) return false;
  float t = box.distance;
  Vector2 normal = box.normal;
  switch (kind_) {
    case ShapeKind::Box:
      break;
    case ShapeKind::Polygon: {
      // Clip the ray by every edge's half-plane; the last entering edge is the one hit.
      float enter = 0, exit = maxDistance;
      int hitEdge = -1;
      for (std::size_t i = 0; i < points_.size(); ++i) {
        // num / den is the distance to the edge's line. For a square from (0, 0) to (2, 2), a ray
        // from (-3, 1) along (1, 0) enters the left edge at -3 / -1 = 3 and leaves the right one
        // at 5 / 1 = 5, so it hits at 3 with normal (-1, 0).
        const float num = Vector2::Dot(normals_[i], points_[i] - origin);
        const float den = Vector2::Dot(normals_[i], direction);
        if (den == 0) {
          // Parallel to this edge and on its outer side, so the ray can never get in.
          if (num < 0) return false;
        } else if (den < 0) {
          if (num / den > enter) {
            enter = num / den;
            hitEdge = static_cast<int>(i);
          }
        } else {
          exit = std::min(exit, num / den);
        }
        // The ray leaves one half-plane, or runs out of length, before it enters another.
        if (enter > exit) return false;
      }
      if (hitEdge < 0) return false;
      t = enter;
      normal = normals_[hitEdge];
      break;
    }
    case ShapeKind::Chain: {
      // Infinity stands for no hit. The distance to the bounds is dropped, as a ray may cross them
      // and miss every segment.
      t = kInfinity;
      for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vector2 edge = points_[i + 1] - points_[i];
        const float den = Cross(direction, edge);
        if (den == 0) continue;  // parallel: a grazing ray does not stop at an edge it runs along
        const Vector2 toStart = points_[i] - origin;
        // Solves origin + along * direction = start + onEdge * edge. From (1, 2) along (0, -1) to
        // the segment (0, 0)-(4, 0), den is 4, along 8 / 4 = 2 and onEdge 1 / 4. The stored normal
        // (0, -1) points along the ray and is flipped to (0, 1).
        const float along = Cross(toStart, edge) / den;
        const float onEdge = Cross(toStart, direction) / den;
        // Both segment ends are included, so a shared joint belongs to either neighbour; at equal
        // distance the earlier segment wins.
        if (along < 0 || along > maxDistance || along >= t || onEdge < 0 || onEdge > 1) continue;
        t = along;
        normal = Vector2::Dot(normals_[i], direction) > 0 ? -normals_[i] : normals_[i];
      }
      if (t == kInfinity) return false;
      break;
    }
  }
  out = {t, normal};
  return true;
}

}  // namespace engine

// Plain value types of the engine: vectors, colours, rectangles and a few float helpers.
// World units: x to the right, y up; angles in degrees. Colours are unclamped floats (drawing
// clamps).
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, without a tolerance, so results of rounded arithmetic may differ from the
  // value expected.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root; compare it with a squared distance, such as 25 for a reach of 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // (3, 4) has length 5 and gives (0.6, 0.8). A vector no longer than 1e-5 gives zero instead of a
  // division by almost nothing, so callers can't rely on a result of length 1.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 stand wherever a Vector3 is expected, with z at 0. The way back is explicit
  // because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like a 2D engine's
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector2 xy() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Multiplies axis by axis; Transform uses it to combine a parent's scale with a local one.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Color {
  // The default is opaque white, which leaves the other colour unchanged in a multiplication.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Alpha is multiplied too, so two half-transparent colours give an alpha of 0.25. Nothing is
  // clamped here.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle: position is the bottom-left corner in world units (or the top-left in
// screen pixels, as the caller says).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  // All four edges count as inside: a rectangle at (0, 0) of size 2 by 1 contains (2, 1), and a
  // point on the edge shared by two neighbours lies in both. A negative width or height contains
  // nothing.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

// Axis-aligned bounds by centre and half size, as colliders report them.
struct Bounds {
  Vector2 center;
  Vector2 extents;
  constexpr Vector2 min() const { return center - extents; }
  constexpr Vector2 max() const { return center + extents; }
  constexpr Vector2 size() const { return extents * 2.0f; }
  // Two boxes overlap when, on both axes, their centres are no further apart than their half sizes
  // added together. Touching counts: centres at x 0 and 3 with half widths 1 and 2 give 3 <= 3.
  constexpr bool Overlaps(const Bounds& o) const {
    return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::abs(center.y - o.center.y) <= extents.y + o.extents.y;
  }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Needs lo <= hi; std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Holds t to 0..1, so Lerp(2, 6, 1.5) ends at 6, where LerpUnclamped goes on to 8.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Returns the target itself once it is within maxDelta, so repeated steps land on it without
// overshooting: from 1 towards 2 by 0.3 gives about 1.3, 1.6, 1.9 and then exactly 2. A negative
// maxDelta moves away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::abs(target - cur) <= maxDelta) return target;
  return cur + Sign(target - cur) * maxDelta;
}
}  // namespace Mathf

// Clamps t once for all three axes, so the result stays between a and b.
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  return a + (b - a) * t;
}
// Unlike the Vector3 overload, this does not clamp t: a value outside 0..1 extrapolates and can
// give channels below 0 or above 1.
inline Color Lerp(Color a, Color b, float t) {
  return {Mathf::LerpUnclamped(a.r, b.r, t), Mathf::LerpUnclamped(a.g, b.g, t),
          Mathf::LerpUnclamped(a.b, b.b, t), Mathf::LerpUnclamped(a.a, b.a, t)};
}

}  // namespace engine

/*
 * Converts points between world, screen and viewport space and registers the camera with the
 * render system while it is enabled. The conversions go through View, which is rebuilt from the
 * current position and screen size on each call, so nothing cached can go stale.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Ref<Camera> Camera::main() { return World::Current().Service<RenderSystem>().MainCamera(); }

Vector2 Camera::Screen() const {
  const engine::ScreenSize s = world().Service<RenderSystem>().ScreenSize();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

float Camera::aspect() const {
  const Vector2 s = Screen();
  // A screen without height counts as square, which avoids a division by zero.
  return s.y > 0 ? s.x / s.y : 1.0f;
}

View2D Camera::View() const {
  return View2D::Orthographic(static_cast<Vector2>(transform().position()), orthographicSize,
                              Screen());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 s = View().WorldToScreen({world.x, world.y});
  // Depth is relative to the camera: with the camera at z -10, a point at z 0 gets 10.
  return {s.x, s.y, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 w = View().ScreenToWorld({screen.x, screen.y});
  return {w.x, w.y, transform().position().z + screen.z};
}

void Camera::ViewportSpan(float& left, float& width) const {
  const Vector2 size = Screen();
  // 1920x1080 keeps its full width, as 1080 * 8 is larger. 8192x1 gets a width of 8 starting at
  // pixel 4092.
  width = std::min(size.x, size.y * kMaxViewportAspect);
  left = (size.x - width) * 0.5f;  // 0 on every real screen, which keeps their maths exact
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector2 size = Screen();
  float left = 0, width = 0;
  ViewportSpan(left, width);
  const Vector3 s = WorldToScreenPoint(world);
  // Screen y runs down and viewport y up: pixel row 150 of 750 becomes 0.8.
  return {(s.x - left) / width, 1.0f - s.y / size.y, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector2 size = Screen();
  float left = 0, width = 0;
  ViewportSpan(left, width);
  return ScreenToWorldPoint({left + viewport.x * width, (1.0f - viewport.y) * size.y, viewport.z});
}

void Camera::Awake() { serial_ = world().Service<RenderSystem>().NextSerial(); }
void Camera::OnEnable() { world().Service<RenderSystem>().Add(*this); }
void Camera::OnDisable() { world().Service<RenderSystem>().Remove(*this); }

}  // namespace engine

// An orthographic camera looking along +z from its object's position (its rotation is not used).
// Points come in three spaces:
//   world    units, x right, y up; z kept as depth, the distance in front of the camera;
//   screen   pixels of the drawable, origin top-left, y down (as SDL reports them);
//   viewport (0, 0) at the bottom left to (1, 1) at the top right of the view.
// The screen size is the render system's (RenderSystem::ScreenSize), read on every call.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/data/LayerMask.h"
#include "engine/render/View2D.h"

namespace engine {

class Camera : public Behaviour {
 public:
  static constexpr float kDefaultOrthographicSize = 5;
  // A screen wider than this many heights counts as this wide, centred, for viewport points: (0..1)
  // spans the middle of it. What fills the visible street (scenery, parallax, spawners, all placed
  // from viewport edges) then stays bounded for a degenerate 8192x1 screen, which would otherwise
  // ask for 8192 heights of street; drawing still covers the whole screen. Real displays (32:9 is
  // 3.6) are far below it.
  static constexpr float kMaxViewportAspect = 8;

  float orthographicSize = kDefaultOrthographicSize;  // half the visible height, world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // clears the screen when this is the main camera
  float depth = 0;                                // cameras draw from the lowest depth up
  LayerMask cullingMask = LayerMask::Everything();  // object layers this camera draws

  // See RenderSystem::MainCamera; null when no camera is enabled.
  static Ref<Camera> main();

  float aspect() const;  // width / height of the screen
  View2D View() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  std::uint64_t serial() const { return serial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 Screen() const;
  // The screen's pixels that viewport points span: its left edge and its width.
  void ViewportSpan(float& left, float& width) const;
  std::uint64_t serial_ = 0;
};

}  // namespace engine

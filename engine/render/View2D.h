// Orthographic mapping between world units (x right, y up) and screen pixels (origin top-left,
// y down). A camera produces one per frame; drawing in world space goes through it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct View2D {
  Vector2 center;                 // world point at the middle of the screen
  float pixelsPerUnit = 64.0f;    // screen pixels per world unit
  Vector2 screenSize{1280, 720};  // pixels

  // An orthographic camera of `orthographicSize` (half the visible height, world units).
  static View2D Orthographic(Vector2 center, float orthographicSize, Vector2 screenSize) {
    return {center, orthographicSize > 0 ? screenSize.y / (2.0f * orthographicSize) : 1.0f,
            screenSize};
  }

  Vector2 WorldToScreen(Vector2 world) const {
    return {screenSize.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
            screenSize.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  Vector2 ScreenToWorld(Vector2 screen) const {
    return {center.x + (screen.x - screenSize.x * 0.5f) / pixelsPerUnit,
            center.y - (screen.y - screenSize.y * 0.5f) / pixelsPerUnit};
  }
};

}  // namespace engine

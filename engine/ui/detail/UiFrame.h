// Where an interface element sits: its rectangle in the layout space of its canvas (canvas units,
// x right, y up, origin at the canvas's bottom-left) and the per-axis mapping from that space to
// screen pixels (origin top-left, y down) made by the canvas's scale factor and the local scales
// of the element and its parents. Plain value type.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Display.h"

namespace engine {

struct UiFrame {
  Rect rect;       // layout space; x/y the bottom-left corner
  Vector2 offset;  // screen = offset + scale * layout, per axis
  Vector2 scale{1, 1};

  Vector2 ToScreen(Vector2 layout) const {
    return {offset.x + scale.x * layout.x, offset.y + scale.y * layout.y};
  }
  // The rect on the screen: x/y its top-left corner, sizes never negative.
  Rect ScreenRect() const;
  // Screen pixels per canvas unit along each axis (positive).
  Vector2 PixelScale() const;

  // The whole screen for a canvas of `scaleFactor` screen pixels per canvas unit.
  static UiFrame Screen(ScreenSize screen, float scaleFactor);
};

}  // namespace engine

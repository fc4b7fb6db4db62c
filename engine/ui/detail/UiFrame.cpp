#include "engine/ui/detail/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect UiFrame::ScreenRect() const {
  const Vector2 a = ToScreen({rect.x, rect.y});
  const Vector2 b = ToScreen({rect.xMax(), rect.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector2 UiFrame::PixelScale() const { return {std::abs(scale.x), std::abs(scale.y)}; }

UiFrame UiFrame::Screen(ScreenSize screen, float scaleFactor) {
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  // The canvas's y runs up from the bottom edge of the screen.
  return {{0, 0, w / scaleFactor, h / scaleFactor}, {0, h}, {scaleFactor, -scaleFactor}};
}

}  // namespace engine

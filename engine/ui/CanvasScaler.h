// Scales a root canvas with the screen so that the interface looks the same at any window size:
// the layout is made for `referenceResolution` and the scale factor (screen pixels per canvas
// unit) follows the screen's width, its height, or a blend of the two.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Display.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  Vector2 referenceResolution{800, 600};  // pixels the layout is made for
  // 0 fits the reference width, 1 its height; between, the two ratios blend in log space (0.5 is
  // their geometric mean, so halving one side and doubling the other keeps the scale). Values
  // outside 0..1 count as the nearest end.
  float matchWidthOrHeight = 0;

  // 1 for a degenerate screen or reference resolution.
  float ScaleFactor(ScreenSize screen) const;
};

}  // namespace engine

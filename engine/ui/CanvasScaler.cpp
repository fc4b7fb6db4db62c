/*
 * Blends the width and height ratios of screen to reference as base-2 logarithms, then turns the
 * blend back into a factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(ScreenSize screen) const {
  if (screen.width <= 0 || screen.height <= 0 || !(referenceResolution.x > 0) ||
      !(referenceResolution.y > 0))
    return 1;
  // A 1600x600 screen against 800x600 gives logs 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
  const float byWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
  const float match = std::isnan(matchWidthOrHeight) ? 0.0f : Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(Mathf::LerpUnclamped(byWidth, byHeight, match));
}

}  // namespace engine

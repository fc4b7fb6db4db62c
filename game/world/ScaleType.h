// How a view is fitted to a screen whose aspect differs from the reference resolution's, and the
// one dispatch from a type to a scaler's rule.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class ScaleType : std::int32_t {
  Width = 0,                 // the reference width stays visible
  Height = 1,                // the reference height stays visible
  Middle = 2,                // halfway between the two
  AspectRatioDepending = 3,  // height on screens at least half as wide as tall, else width
};

// Names as scene data writes them.
inline constexpr std::array<std::pair<ScaleType, std::string_view>, 4> kScaleTypeNames{{
    {ScaleType::Width, "Width"},
    {ScaleType::Height, "Height"},
    {ScaleType::Middle, "Middle"},
    {ScaleType::AspectRatioDepending, "AspectRatioDepending"},
}};

// Calls the rule `type` stands for on `scaler` (ScaleWidth, ScaleHeight or ScaleMiddle);
// AspectRatioDepending is ScaleHeight on a screen `wideEnough`, else ScaleWidth. Each scaler draws
// the wide-enough line itself: the camera counts an aspect of exactly 0.5 as wide, the canvas not.
template <class Scaler>
void ApplyScaleType(Scaler& scaler, ScaleType type, bool wideEnough) {
  switch (type) {
    case ScaleType::Width:
      scaler.ScaleWidth();
      break;
    case ScaleType::Height:
      scaler.ScaleHeight();
      break;
    case ScaleType::Middle:
      scaler.ScaleMiddle();
      break;
    case ScaleType::AspectRatioDepending:
      if (wideEnough)
        scaler.ScaleHeight();
      else
        scaler.ScaleWidth();
      break;
  }
}

}  // namespace game

// The one place where the engine's unclamped float colours become bytes: each channel is clamped to
// 0..1 at the last moment (an alpha of 1.7 draws opaque), NaN counts as 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;

  static std::uint8_t Channel(float v) {
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
  }
  static Rgba8 From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
};

}  // namespace engine

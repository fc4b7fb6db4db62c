#include "engine/tween/detail/ShakePath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A bound for absurd vibratos, far above what a screen can show.
constexpr long kMaxSegments = 100000;
}  // namespace

ShakePath::ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut)
    : strength_(strength),
      segments_(static_cast<int>(
          std::clamp(std::lround(static_cast<double>(vibrato) * duration), 2L, kMaxSegments))),
      randomness_(std::abs(randomness)),
      fadeOut_(fadeOut) {}

Vector3 ShakePath::At(float fraction, RandomSource& random) {
  if (fraction >= 1) return Vector3::zero();
  const float scaled = std::max(0.0f, fraction) * static_cast<float>(segments_);
  const int segment = std::min(segments_ - 1, static_cast<int>(scaled));
  if (segment_ < 0) {
    segment_ = 0;
    from_ = Vector3::zero();
    to_ = Waypoint(1, random);
  }
  // Every waypoint is drawn even when a long frame skips past it, so the draws do not depend on
  // the frame rate.
  while (segment_ < segment) {
    ++segment_;
    from_ = to_;
    to_ = segment_ + 1 == segments_ ? Vector3::zero() : Waypoint(segment_ + 1, random);
  }
  return from_ + (to_ - from_) * (scaled - static_cast<float>(segment));
}

Vector3 ShakePath::Waypoint(int index, RandomSource& random) {
  angle_ = index == 1 ? random.Range(0.0f, 360.0f)
                      : angle_ + 180 + random.Range(-randomness_, randomness_);
  const float depth = random.Range(-1.0f, 1.0f);
  const float amplitude =
      fadeOut_ ? 1 - static_cast<float>(index) / static_cast<float>(segments_) : 1;
  const float radians = angle_ * Mathf::Deg2Rad;
  return Vector3{std::cos(radians) * strength_.x, std::sin(radians) * strength_.y,
                 depth * strength_.z} *
         amplitude;
}

}  // namespace engine

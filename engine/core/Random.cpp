#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

int RandomSource::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  const std::uint64_t r = engine_() >> 32;  // 32 random bits
  return static_cast<int>(lo + static_cast<std::int64_t>((r * span) >> 32));
}

float RandomSource::Value() {
  // 24 bits over 2^24 - 1 so that 1.0 itself can come out.
  const std::uint64_t r = engine_() >> 40;
  return static_cast<float>(static_cast<double>(r) / static_cast<double>((1u << 24) - 1));
}

float RandomSource::Range(float lo, float hi) {
  // At the top draw the sum can round one step past hi.
  const float v = lo + (hi - lo) * Value();
  return lo <= hi ? std::min(v, hi) : std::max(v, hi);
}

namespace Random {
RandomSource& Source() {
  static RandomSource source;
  return source;
}
}  // namespace Random

}  // namespace engine

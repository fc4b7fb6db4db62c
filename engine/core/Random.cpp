#include "engine/core/Random.h"

#include <algorithm>
#include <deque>
#include <string>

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

namespace {

struct Lane {
  std::string name;
  RandomSource source;
};

// Lanes are never removed, so references handed out stay valid.
struct StreetLanes {
  bool own = false;
  std::uint64_t seed = 0;
  std::deque<Lane> lanes;
};

StreetLanes& Lanes() {
  static StreetLanes lanes;
  return lanes;
}

// FNV-1a: the lane's name into the seed, the same on every build.
std::uint64_t LaneSeed(std::uint64_t seed, std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : name) h = (h ^ c) * 0x100000001b3ull;
  return seed ^ h;
}

}  // namespace

RandomSource& Street(std::string_view lane) {
  StreetLanes& l = Lanes();
  if (!l.own) return Source();
  for (Lane& existing : l.lanes)
    if (existing.name == lane) return existing.source;
  l.lanes.push_back({std::string(lane), RandomSource(LaneSeed(l.seed, lane))});
  return l.lanes.back().source;
}

void UseOwnStreet(std::uint64_t seed) {
  StreetLanes& l = Lanes();
  l.own = true;
  l.seed = seed;
  for (Lane& lane : l.lanes) lane.source.Seed(LaneSeed(seed, lane.name));
}

void ShareStreet() { Lanes().own = false; }
}  // namespace Random

}  // namespace engine

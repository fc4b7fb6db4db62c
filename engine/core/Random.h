// The one seeded random source of the game. The mapping from the generator's bits to ranges is
// our own, so a seed gives the same run with any standard library.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // [lo, hi): the upper bound is excluded; hi <= lo gives lo.
  int Range(int lo, int hi);
  // [lo, hi]: both ends included.
  float Range(float lo, float hi);
  // [0, 1]
  float Value();

 private:
  std::mt19937_64 engine_;
};

namespace Random {
RandomSource& Source();
inline void InitState(std::uint64_t seed) { Source().Seed(seed); }
inline int Range(int lo, int hi) { return Source().Range(lo, hi); }
inline float Range(float lo, float hi) { return Source().Range(lo, hi); }
inline float value() { return Source().Value(); }
}  // namespace Random

}  // namespace engine

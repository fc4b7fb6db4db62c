// The one seeded random source of the game. The mapping from the generator's bits to ranges is
// our own, so a seed gives the same run with any standard library.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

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

// The draws that lay out the street (its groups, their gaps, its scenery) come from a lane of
// it, one per spawner (named by the caller, e.g. its object's path). An addition for the street of
// the day: there every lane is a stream of its own, seeded from the day and the lane's name, so
// nothing the player does (shots, hits, effects, all drawing from Source()) nor the order in which
// the spawners happen to draw moves the street. Otherwise every lane is Source() itself, and a
// seeded run draws exactly as it always has. The reference stays valid for the whole process.
RandomSource& Street(std::string_view lane);
// Lanes of their own from now on, seeded from `seed` and each lane's name (restarted); after
// ShareStreet() every lane is Source() again.
void UseOwnStreet(std::uint64_t seed);
void ShareStreet();
}  // namespace Random

}  // namespace engine

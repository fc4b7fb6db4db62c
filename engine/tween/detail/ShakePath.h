// The path of one shake as offsets from the rest position: zero at the start, a waypoint per
// segment, zero again at the end, joined by straight segments. Each waypoint swings to roughly the
// opposite side of the previous one (180 degrees, turned by up to `randomness` degrees either way);
// with fade-out the waypoints shrink linearly towards the end. Waypoints are drawn from the given
// random source as the shake reaches them, so a seed replays the same shake.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class ShakePath {
 public:
  ShakePath() = default;
  // `vibrato`: segments per second (at least 2 segments); `strength`: world units per axis (the
  // swing is in x and y, z moves by up to strength.z); `randomness`: degrees.
  ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut);

  // Offset at `fraction` (0..1) of the shake; fractions must not go backwards. 1 gives zero.
  Vector3 At(float fraction, RandomSource& random);

 private:
  Vector3 Waypoint(int index, RandomSource& random);

  Vector3 strength_;
  int segments_ = 2;
  float randomness_ = 0;
  bool fadeOut_ = false;
  int segment_ = -1;  // the segment from_ and to_ bound; -1 before the first draw
  float angle_ = 0;   // degrees, of the last waypoint drawn
  Vector3 from_, to_;
};

}  // namespace engine

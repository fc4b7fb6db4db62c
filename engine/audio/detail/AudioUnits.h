// Units shared by the audio classes: volumes are linear gains in 0..1, times are game seconds.
#pragma once

#include <algorithm>

namespace engine {

// Frame times arrive as floats and are summed in double; a float step such as 0.02f is a hair
// short of its decimal value, so a sum meant to reach an end may miss it by a few nanoseconds.
// Ends within this many seconds count as reached.
inline constexpr double kAudioTimeSlack = 1e-6;

// Volumes are clamped to 0..1; NaN (a damaged preference, a bad tween) is silence.
inline float ClampVolume(float volume) { return volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

}  // namespace engine

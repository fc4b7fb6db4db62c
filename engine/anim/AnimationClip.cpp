#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::LocalTime(double elapsed) const {
  // Also keeps fmod from dividing by zero.
  if (length <= 0) return 0;
  if (!loop) return static_cast<float>(std::min<double>(elapsed, length));
  return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

int AnimationClip::FrameAt(double elapsed) const {
  if (frames.empty()) return -1;
  const int last = static_cast<int>(frames.size()) - 1;
  if (!frameEnds.empty()) {
    // A time exactly at a frame's end already shows the next one, as with a frame rate.
    const auto next = std::upper_bound(frameEnds.begin(), frameEnds.end(), LocalTime(elapsed));
    return std::min(static_cast<int>(next - frameEnds.begin()), last);
  }
  const double frame = std::floor(static_cast<double>(LocalTime(elapsed)) * frameRate);
  return static_cast<int>(std::clamp(frame, 0.0, static_cast<double>(last)));
}

}  // namespace engine

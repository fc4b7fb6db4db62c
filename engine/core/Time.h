// Game time of the running world. Game time advances by the fixed step times the time scale;
// unscaled time by the fixed step alone. Values are seconds.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedStep = 1.0f / 60.0f;
  std::int64_t frameCount = 0;
};

// Reads the time of the current world (the one stepping, or the last one created).
namespace Time {
float time();
float deltaTime();
float unscaledTime();
float unscaledDeltaTime();
float timeScale();
void SetTimeScale(float scale);
std::int64_t frameCount();
}  // namespace Time

}  // namespace engine

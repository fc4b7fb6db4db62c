// Game time of the running world. Game time advances by the fixed step times the time scale;
// unscaled time by the fixed step alone. Values are seconds.
#pragma once

#include <cstdint>

namespace engine {

// The one fixed step of the game: 60 steps a second of game time, whatever the display does.
inline constexpr float kFixedStep = 1.0f / 60.0f;

struct TimeState {
  double time = 0;
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedStep = kFixedStep;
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

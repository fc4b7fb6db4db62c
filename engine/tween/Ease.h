// Easing curves: pure functions from the elapsed fraction t to the eased fraction. t is clamped to
// [0, 1] and the end points are exact (0 gives 0, 1 gives 1), so a finished tween lands on its
// target value. Back curves overshoot: InBack dips to about -0.1 before rising, OutBack passes
// about 1.1 before settling.
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack };

// How far the back curves swing past their ends (unitless; 1.70158 gives a 10 % overshoot).
inline constexpr float kBackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);

}  // namespace engine

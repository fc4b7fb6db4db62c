#include "engine/tween/Ease.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  // Clamping first keeps the end points exact whatever rounding the curve has in between.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float s = kBackOvershoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InBack:
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

}  // namespace engine

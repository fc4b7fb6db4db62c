// Tweens of interface values on the world's Tweener (Tweener.h tells their timing, easing and
// what ends them). Each tween belongs to the component it animates, so it ends silently once that
// component is destroyed. Chain the usual settings on the handle:
//   TweenAlpha(overlay, 1.7f, 0.3f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(done);
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;

// A canvas group's alpha, from its value when the tween begins to `alpha` (unclamped).
TweenHandle TweenAlpha(CanvasGroup& group, float alpha, float duration);
// A graphic's colour alpha; its red, green and blue stay whatever they are at each step.
TweenHandle TweenAlpha(Graphic& graphic, float alpha, float duration);
// All four channels of a graphic's colour.
TweenHandle TweenColor(Graphic& graphic, Color color, float duration);

}  // namespace engine

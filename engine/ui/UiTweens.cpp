/*
 * Each function wraps one component value in a getter and a setter and passes them to the Tweener
 * of the component's own world, together with the component, the target value and the duration.
 * The returned handle is the Tweener's own.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

TweenHandle TweenAlpha(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;  // the tween ends before touching a destroyed group
  return Tweener::Of(group.world())
      .To(
          group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

TweenHandle TweenAlpha(Graphic& graphic, float alpha, float duration) {
  // The lambdas run after this call has returned, so they hold a copy of the pointer.
  Graphic* g = &graphic;
  return Tweener::Of(graphic.world())
      .ToAlpha(
          graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, duration);
}

TweenHandle TweenColor(Graphic& graphic, Color color, float duration) {
  Graphic* g = &graphic;
  return Tweener::Of(graphic.world())
      .ToColor(
          graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration);
}

}  // namespace engine

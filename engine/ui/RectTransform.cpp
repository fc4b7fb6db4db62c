/*
 * Turns anchors, pivots and transforms into frames: a rect in canvas units plus the scale and
 * offset that map it to the screen. FrameOf climbs to a root canvas or the top of the hierarchy,
 * then ChildFrame applies one level at a time on the way back down.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/UiFrame.h"

namespace engine {

// In an 800x600 parent at the origin, the default fields give lo = hi = (400, 300) and the rect
// (350, 250, 100, 100).
Rect RectTransform::LayoutIn(const Rect& parent) const {
  const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  const Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  const Vector2 size = (hi - lo) + sizeDelta;
  const Vector2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                   lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
  return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
  return FrameOf(gameObject(), world().Service<RenderSystem>().ScreenSize()).ScreenRect();
}

UiFrame ChildFrame(const GameObject& object, const RectTransform* layout, const UiFrame& parent) {
  const Rect r = layout ? layout->LayoutIn(parent.rect) : parent.rect;
  const Vector2 pivot = layout ? layout->pivot : Vector2{0.5f, 0.5f};
  const Vector3 ls = object.transform().localScale();
  const Vector3 lp = object.transform().localPosition();
  const Vector2 p{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  // Local mapping q -> ls * q + c keeps the pivot in place, then moves it by the local position.
  const Vector2 c{p.x - ls.x * p.x + lp.x, p.y - ls.y * p.y + lp.y};
  UiFrame frame;
  frame.rect = r;
  // The child's mapping runs first, then the parent's, so c is multiplied by the parent's scale.
  // With ls 0.5, pivot at 400 and no local position, c is 200: 400 stays put and 300 lands on 350.
  frame.offset = {parent.offset.x + parent.scale.x * c.x, parent.offset.y + parent.scale.y * c.y};
  frame.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
  return frame;
}

// A root canvas ends the climb and gets no layout, so a RectTransform on it has no effect here.
UiFrame FrameOf(const GameObject& object, ScreenSize screen) {
  if (Ref<Canvas> canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return ChildFrame(object, nullptr, UiFrame::Screen(screen, canvas->scaleFactor(screen)));
  const Transform* parent = object.transform().parent();
  const UiFrame above = parent ? FrameOf(parent->gameObject(), screen) : UiFrame::Screen(screen, 1);
  return ChildFrame(object, object.GetComponent<RectTransform>().get(), above);
}

}  // namespace engine

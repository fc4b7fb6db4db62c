// The layout of an interface object inside its parent's rectangle (canvas units, y up):
//   anchorMin/anchorMax  fractions of the parent's rect; equal anchors pin a point, apart they
//                        stretch the element with the parent;
//   sizeDelta            the size added to the anchors' span (with equal anchors: the size);
//   pivot                fraction of the element's own rect that anchoredPosition places and that
//                        local scale shrinks towards;
//   anchoredPosition     the pivot's offset from its anchor point.
// The object's Transform still counts: its local position (x, y) moves the element by that many
// canvas units and its local scale (x, y) scales the element and its children about the pivot,
// so transform tweens animate interface objects. Rotation is not used by the interface.
// An interface object without a RectTransform fills its parent's rect.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Display.h"

namespace engine {

struct UiFrame;

class RectTransform : public Behaviour {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition;

  // This element's rect (before local scale) inside a parent rect of the same layout space.
  Rect LayoutIn(const Rect& parent) const;
  // Where the element is on the screen now, through its parents and its canvas's scale factor.
  Rect ScreenRect() const;
};

// The frame of `object` inside its parent's frame: `layout` inside the parent's rect (null fills
// it), then the object's local position and scale about the pivot.
UiFrame ChildFrame(const GameObject& object, const RectTransform* layout, const UiFrame& parent);
// The frame of any object through its parent chain: a root canvas covers the screen at its scale
// factor; above every canvas (an object outside any) the screen counts at one pixel per unit.
UiFrame FrameOf(const GameObject& object, ScreenSize screen);

}  // namespace engine

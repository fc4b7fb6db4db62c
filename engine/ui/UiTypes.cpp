/*
 * Ties the names used in scene and template data, and in animation clips, to members of the
 * interface classes. Animated values are registered as setters that take an array of floats,
 * enumerations as name tables, and components as chains of named fields. The quoted names are what
 * data refers to, so changing one breaks data that uses it, while a C++ member can be renamed
 * freely if its string stays.
 */
#include "engine/ui/UiTypes.h"

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/data/Registry.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

void RegisterUiTypes(Registry& r) {
  // Values that animation clips can drive on interface objects.
  AnimatedProperty::RegisterOn<CanvasGroup>("CanvasGroup.alpha", 1,
                                            [](CanvasGroup& g, const float* v) { g.alpha = v[0]; });
  // The setter works on Graphic because color lives there and UiImage inherits it. The 4 is the
  // number of floats read, in the order v[0] to v[3], and all four channels are overwritten
  // together.
  AnimatedProperty::RegisterOn<Graphic>("Image.color", 4, [](Graphic& g, const float* v) {
    g.color = {v[0], v[1], v[2], v[3]};
  });
  AnimatedProperty::RegisterOn<Graphic>("Text.color", 4, [](Graphic& g, const float* v) {
    g.color = {v[0], v[1], v[2], v[3]};
  });
  // The names come from the table beside the enum, so a new fill method needs a row there before
  // data can name it.
  r.Enum("FillMethod", kFillMethodNames);
  r.Enum("TextAnchor", kTextAnchorNames);
  r.Component<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
  r.Component<CanvasScaler>("CanvasScaler")
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  // No range is checked here: UiSystem's walk treats a negative alpha as 0 and lets values above 1
  // through.
  r.Component<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.Component<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);
  r.Component<UiImage>("Image")
      .Field("sprite", &UiImage::sprite)
      .Field("color", &UiImage::color)
      .Field("raycastTarget", &UiImage::raycastTarget)
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("fillMethod", &UiImage::fillMethod)
      .Field("fillClockwise", &UiImage::fillClockwise)
      .Validate([](UiImage& c, LoadContext& ctx) { CheckSpriteField(c.sprite, ctx); });
  r.Component<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("outline", &Text::outline)
      .Field("outlineColor", &Text::outlineColor);
  // This interactable is the button's own switch; the combined one of the canvas groups reaches it
  // separately, as the argument of CurrentTint.
  r.Component<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("Target", &Button::Target)
      .Field("Operation", &Button::Operation)
      .Field("pressBindings", &Button::pressBindings)
      .Field("holdBindings", &Button::holdBindings)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
}

}  // namespace engine

// Base of the interface components that draw something in their object's rect: a colour
// (multiplied with the canvas groups' alpha and a button's tint; clamped only when drawn) and
// whether pointers can hit the rect.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Display.h"

namespace engine {

class Renderer2D;
class RenderSystem;
class UiFonts;
struct UiElementState;

struct UiDrawContext {
  Renderer2D& renderer;
  RenderSystem& render;  // sprites
  UiFonts& fonts;
  ScreenSize screen;
};

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Throws when drawing fails; the interface logs that once per graphic and goes on.
  virtual void Draw(const UiDrawContext& context, const UiElementState& state) = 0;
  // On a frame that is not drawn (headless runs draw only the frames a capture waits for): what
  // drawing would have reported, such as bad sprite names and the texts shown.
  virtual void NotDrawn(RenderSystem& render, const UiElementState& state, ScreenSize screen) = 0;

 protected:
  // color times the button tint, its alpha times the groups' alpha.
  Color DrawColor(const UiElementState& state) const;

 private:
  friend class UiSystem;
  bool reportedFailure_ = false;
};

}  // namespace engine

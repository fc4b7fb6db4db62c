/*
 * Draws a sprite or a plain coloured rect, whole or partly filled. Draw resolves the sprite name,
 * then picks DrawWhole, a radial fill, or DrawWhole under a ClipScope for the other fill method.
 * NotDrawn only resolves the name, so a bad one is reported on undrawn frames too.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/detail/RadialFill.h"
#include "engine/ui/detail/SlicedSprite.h"
#include "engine/ui/detail/UiElementState.h"

namespace engine {
namespace {

bool HasBorder(const Sprite& s) { return s.border != SpriteBorder{}; }

// Clips drawing to a rect for its lifetime (whole pixels, the covered ones included).
class ClipScope {
 public:
  ClipScope(SDL_Renderer* renderer, const Rect& r) : renderer_(renderer) {
    // The sides round to the nearest pixel, while top and bottom round outwards: x 10 to 43.3 and
    // y 5.4 to 20.2 clip to 10..43 and 5..21.
    const int left = static_cast<int>(std::lround(r.x)),
              right = static_cast<int>(std::lround(r.xMax()));
    const int top = static_cast<int>(std::floor(r.y)),
              bottom = static_cast<int>(std::ceil(r.yMax()));
    const SDL_Rect clip{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &clip);
  }
  // Turns clipping off instead of restoring an earlier rect, so these scopes must not be nested.
  ~ClipScope() { SDL_RenderSetClipRect(renderer_, nullptr); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  SDL_Renderer* renderer_;
};

}  // namespace

const Sprite* UiImage::Resolve(RenderSystem& render) {
  if (resolvedName_ == sprite) return current_;
  // Stored before the lookup, so a failed name is remembered as null and not looked up again until
  // sprite changes.
  resolvedName_ = sprite;
  current_ = nullptr;
  if (sprite.empty()) return nullptr;
  current_ = render.ResolveSprite(sprite, "Image", gameObject());
  return current_;
}

void UiImage::NotDrawn(RenderSystem& render, const UiElementState&, ScreenSize) { Resolve(render); }

// A null sprite means a plain rect; one with neither border nor texture draws nothing.
void UiImage::DrawWhole(const UiDrawContext& context, const Sprite* s, const Rect& rect,
                        Vector2 pixelScale, Color c) const {
  if (!s) {
    context.renderer.FillRect(rect, c);
  } else if (HasBorder(*s)) {
    DrawSliced(context.renderer, *s, rect, pixelScale, c);
  } else if (s->texture) {
    Quad quad;
    quad.dest = rect;
    quad.tint = c;
    context.renderer.DrawTexture(*s->texture, s->region, quad);
  }
}

void UiImage::Draw(const UiDrawContext& context, const UiElementState& state) {
  const Rect rect = state.frame.ScreenRect();
  const float fill = std::isnan(fillAmount) ? 0.0f : Mathf::Clamp01(fillAmount);
  if (rect.width <= 0 || rect.height <= 0 || fill <= 0) return;
  const Sprite* s = Resolve(context.render);
  if (!sprite.empty() && !s) return;  // reported once by Resolve
  const Color c = DrawColor(state);
  const Vector2 scale = state.frame.PixelScale();
  if (fill >= 1) {
    DrawWhole(context, s, rect, scale, c);
  } else if (fillMethod == FillMethod::Radial360) {
    DrawRadialFill(context.renderer, s, rect, c, fill, fillClockwise);
  } else {
    // Clipping keeps the picture at full size and hides the rest, where a narrower rect would
    // squeeze it: 200 pixels at 0.25 show the left 50.
    const ClipScope clip(context.renderer.Handle(),
                         {rect.x, rect.y, rect.width * fill, rect.height});
    DrawWhole(context, s, rect, scale, c);
  }
}

}  // namespace engine

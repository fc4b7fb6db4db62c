#include "engine/render/Renderer2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Rgba8.h"

namespace engine {
namespace {

// SDL turns coordinates into ints; beyond this (an object flung far off, a NaN) the result would
// be undefined, and such a shape is off the screen anyway.
constexpr float kMaxCoordinate = 1.0e6f;

bool Drawable(float v) { return std::abs(v) < kMaxCoordinate; }  // false for NaN too
bool Drawable(const Rect& r) {
  return Drawable(r.x) && Drawable(r.y) && Drawable(r.width) && Drawable(r.height);
}

}  // namespace

Renderer2D::Renderer2D(SDL_Renderer* renderer) : renderer_(renderer) {}

void Renderer2D::Check(int result, const char* what) {
  if (result == 0 || reportedFailure_) return;
  reportedFailure_ = true;
  Log::Warning("Drawing failed ({}): {}", what, SDL_GetError());
}

bool Renderer2D::SetDrawColor(Color color) {
  const Rgba8 c = Rgba8::From(color);
  Check(SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a), "draw colour");
  return c.a > 0;
}

void Renderer2D::BeginFrame(Color clear) {
  // Also restores what other code may have changed on the shared SDL renderer.
  Check(SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND), "blend mode");
  Check(SDL_RenderSetClipRect(renderer_, nullptr), "clip");
  SetDrawColor(clear);
  Check(SDL_RenderClear(renderer_), "clear");
}

void Renderer2D::DrawTexture(const Texture& texture, const SDL_Rect& region, const Quad& quad) {
  const Rgba8 tint = Rgba8::From(quad.tint);
  if (tint.a == 0 || !texture.Handle() || !Drawable(quad.dest) || !std::isfinite(quad.rotation))
    return;
  SDL_Texture* handle = texture.Handle();
  Check(SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b), "tint");
  Check(SDL_SetTextureAlphaMod(handle, tint.a), "tint alpha");
  const SDL_FRect dest{quad.dest.x, quad.dest.y, quad.dest.width, quad.dest.height};
  const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
  if (quad.rotation == 0 && flip == 0) {
    Check(SDL_RenderCopyF(renderer_, handle, &region, &dest), "texture");
    return;
  }
  const SDL_FPoint center{quad.center.x * dest.w, quad.center.y * dest.h};
  // SDL turns clockwise on its y-down screen; the engine's angles turn counter-clockwise.
  Check(SDL_RenderCopyExF(renderer_, handle, &region, &dest, -quad.rotation, &center,
                          static_cast<SDL_RendererFlip>(flip)),
        "texture");
}

void Renderer2D::DrawSprite(const Sprite& sprite, const SpriteDraw& draw) {
  if (!sprite.texture) return;
  const bool flipX = draw.flipX != (draw.scale.x < 0);
  const bool flipY = draw.flipY != (draw.scale.y < 0);
  const float w = static_cast<float>(sprite.region.w) * std::abs(draw.scale.x);
  const float h = static_cast<float>(sprite.region.h) * std::abs(draw.scale.y);
  if (w <= 0 || h <= 0) return;
  // Pivot in dest pixels from the top-left, after mirroring (a mirror keeps the pivot in place).
  const float fx = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
  const float fy = flipY ? sprite.pivot.y : 1.0f - sprite.pivot.y;
  Quad quad;
  quad.dest = {draw.position.x - fx * w, draw.position.y - fy * h, w, h};
  quad.rotation = draw.rotation;
  quad.center = {fx, fy};
  quad.tint = draw.tint;
  quad.flipX = flipX;
  quad.flipY = flipY;
  DrawTexture(*sprite.texture, sprite.region, quad);
}

void Renderer2D::FillRect(const Rect& rect, Color color) {
  if (!Drawable(rect) || !SetDrawColor(color)) return;
  const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
  Check(SDL_RenderFillRectF(renderer_, &r), "rectangle");
}

void Renderer2D::DrawLine(Vector2 from, Vector2 to, Color color) {
  if (!Drawable(from.x) || !Drawable(from.y) || !Drawable(to.x) || !Drawable(to.y) ||
      !SetDrawColor(color))
    return;
  Check(SDL_RenderDrawLineF(renderer_, from.x, from.y, to.x, to.y), "line");
}

void Renderer2D::DrawText(Font& font, std::string_view text, int size, Vector2 position,
                          Color color, TextAlign align) {
  const Texture* texture = font.Render(text, size, align);
  if (!texture) return;
  const float w = static_cast<float>(texture->Width());
  const float shift = align == TextAlign::Center ? w * 0.5f : align == TextAlign::Right ? w : 0.0f;
  Quad quad;
  // Whole pixels: the glyphs are copied 1:1 and stay sharp.
  quad.dest = {std::round(position.x - shift), std::round(position.y), w,
               static_cast<float>(texture->Height())};
  quad.tint = color;
  DrawTexture(*texture, SDL_Rect{0, 0, texture->Width(), texture->Height()}, quad);
}

void Renderer2D::EndFrame() { SDL_RenderPresent(renderer_); }

}  // namespace engine

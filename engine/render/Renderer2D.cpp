#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Rgba8.h"

namespace engine {
namespace {

// SDL turns coordinates into ints; beyond this (an object flung far off, a NaN) the result would
// be undefined, and such a shape is off the screen anyway.
constexpr float kMaxCoordinate = 1.0e6f;

bool Drawable(float v) { return std::abs(v) < kMaxCoordinate; }  // false for NaN too
// Start and size each stay below a million, so their sum stays below two million and fits an int
// in WholePixels.
bool Drawable(const Rect& r) {
  return Drawable(r.x) && Drawable(r.y) && Drawable(r.width) && Drawable(r.height);
}

// Whole-pixel edges of a span: rounding both ends (not the size) keeps neighbours seamless.
struct Span {
  int start, size;
};
// For example, start 10.4 and size 5.3 give edges 10 and 16, so size 6, and a neighbour starting
// at 15.7 also begins at 16. A thin span can come out as size 0, as 10.1 with size 0.2 does.
Span WholePixels(float start, float size) {
  const long a = std::lround(start), b = std::lround(start + size);
  return {static_cast<int>(a), static_cast<int>(b - a)};
}

}  // namespace

Renderer2D::Renderer2D(SDL_Renderer* renderer) : renderer_(renderer), scaled_(renderer) {}

// The flag is never reset, so one failure silences the reports of all later ones for the life of
// this renderer, whatever call they come from.
void Renderer2D::Check(int result, const char* what) {
  if (result == 0 || reportedFailure_) return;
  reportedFailure_ = true;
  Log::Warning("Drawing failed ({}): {}", what, SDL_GetError());
}

// Returns whether the colour is visible after clamping, which lets shapes stop early. BeginFrame
// ignores the answer because a clear must happen even with alpha 0.
bool Renderer2D::SetDrawColor(Color color) {
  const Rgba8 c = Rgba8::From(color);
  Check(SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a), "draw colour");
  return c.a > 0;
}

void Renderer2D::BeginFrame(Color clear) {
  // Also restores what other code may have changed on the shared SDL renderer.
  Check(SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND), "blend mode");
  Check(SDL_RenderSetClipRect(renderer_, nullptr), "clip");
  // Zeroed first, so that a size query that fails without writing leaves 0, which Copy and
  // DrawTiles take as an unknown screen and then skip their off-screen tests.
  screen_ = {0, 0, 0, 0};
  Check(SDL_GetRendererOutputSize(renderer_, &screen_.w, &screen_.h), "screen size");
  // Must precede the frame's draws: copies fetched from here on are stamped with the new frame
  // number, which protects them from eviction until the next frame.
  scaled_.NextFrame();
  SetDrawColor(clear);
  Check(SDL_RenderClear(renderer_), "clear");
}

void Renderer2D::DrawTexture(const Texture& texture, const SDL_Rect& region, const Quad& quad) {
  const Rgba8 tint = Rgba8::From(quad.tint);
  // The test uses the byte alpha, so a tint alpha of 0.001 rounds to 0 and draws nothing.
  if (tint.a == 0 || !texture.Handle() || !Drawable(quad.dest) || !std::isfinite(quad.rotation))
    return;
  const Span x = WholePixels(quad.dest.x, quad.dest.width);
  const Span y = WholePixels(quad.dest.y, quad.dest.height);
  if (x.size <= 0 || y.size <= 0) return;
  const SDL_Rect dest{x.start, y.start, x.size, y.size};
  // Already at its final size and unmirrored, so no copy is cached. A rotated quad may take this
  // route too. Passing opaque as false makes Copy leave the texture's own blend mode alone.
  if (x.size == region.w && y.size == region.h && !quad.flipX && !quad.flipY) {
    Copy({texture.Handle(), false}, region, dest, quad, tint);
    return;
  }
  const ScaledTextureCache::Copy copy =
      scaled_.Get(texture, region, x.size, y.size, quad.flipX, quad.flipY, quad.rotation != 0);
  if (copy.texture) {
    Copy(copy, {0, 0, x.size, y.size}, dest, quad, tint);
  } else if (quad.rotation != 0 || !DrawTiles(texture, region, quad, tint)) {
    DrawStretched(texture, region, quad, tint);
  }
}

void Renderer2D::Copy(const ScaledTextureCache::Copy& copy, SDL_Rect source, SDL_Rect dest,
                      const Quad& quad, Rgba8 tint) {
  SDL_Texture* handle = copy.texture;
  // The same cached copy may be drawn with different tints, so the mode is chosen on each draw: a
  // translucent tint needs blending even though the pixels are opaque.
  if (copy.opaque)
    Check(SDL_SetTextureBlendMode(handle, tint.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE),
          "blend mode");
  // SDL keeps colour and alpha modulation on the texture, so both are set every time, or the
  // previous draw's tint would carry over.
  Check(SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b), "tint");
  Check(SDL_SetTextureAlphaMod(handle, tint.a), "tint alpha");
  // The centre is a fraction of dest and is rounded to a whole pixel: 0.5 of a width of 33 becomes
  // 17.
  if (quad.rotation != 0) {
    const SDL_Point center{static_cast<int>(std::lround(quad.center.x * dest.w)),
                           static_cast<int>(std::lround(quad.center.y * dest.h))};
    // SDL turns clockwise on its y-down screen; the engine's angles turn counter-clockwise.
    Check(
        SDL_RenderCopyEx(renderer_, handle, &source, &dest, -quad.rotation, &center, SDL_FLIP_NONE),
        "texture");
    return;
  }
  // Clipped here, so that SDL never sees a copy reaching past the screen (its software renderer
  // would take a temporary surface of the whole size for it).
  SDL_Rect visible;
  if (screen_.w > 0 && !SDL_IntersectRect(&dest, &screen_, &visible)) return;
  if (screen_.w > 0) {
    // Source and dest have equal sizes here, so the cut carries over pixel for pixel. A dest at x
    // -20 and 100 wide, with source x 0, becomes source x 20 and 80 wide, drawn at x 0.
    source = {source.x + visible.x - dest.x, source.y + visible.y - dest.y, visible.w, visible.h};
    dest = visible;
  }
  Check(SDL_RenderCopy(renderer_, handle, &source, &dest), "texture");
}

bool Renderer2D::DrawTiles(const Texture& texture, const SDL_Rect& region, const Quad& quad,
                           Rgba8 tint) {
  // Tiles of at most about kTileSide screen pixels, each scaled once like a sprite; only those on
  // the screen are drawn, so a layer many screens wide costs what its visible part does.
  constexpr float kTileSide = 512;
  const float sx = quad.dest.width / static_cast<float>(region.w);
  const float sy = quad.dest.height / static_cast<float>(region.h);
  // Tile sizes are in texture pixels. At a scale of 8 a tile is 64 of them, or 512 on the screen.
  // At a scale of 600 the division gives 0, which is raised to 1 so that the loops advance.
  const int tileW = std::clamp(static_cast<int>(kTileSide / sx), 1, region.w);
  const int tileH = std::clamp(static_cast<int>(kTileSide / sy), 1, region.h);
  // The screen edge of a source offset: tiles share their edges, so they meet without seams.
  const auto edge = [](float start, float scale, int offset, int size, bool flip) {
    return static_cast<int>(
        std::lround(start + scale * static_cast<float>(flip ? size - offset : offset)));
  };
  for (int v = 0; v < region.h; v += tileH) {
    const int v1 = std::min(region.h, v + tileH);
    int top = edge(quad.dest.y, sy, v, region.h, quad.flipY);
    int bottom = edge(quad.dest.y, sy, v1, region.h, quad.flipY);
    if (quad.flipY) std::swap(top, bottom);
    // Skips rows that round to no height or lie wholly above or below the screen, before any copy
    // is made for them.
    if (bottom <= top || bottom <= 0 || (screen_.h > 0 && top >= screen_.h)) continue;
    for (int u = 0; u < region.w; u += tileW) {
      const int u1 = std::min(region.w, u + tileW);
      int left = edge(quad.dest.x, sx, u, region.w, quad.flipX);
      int right = edge(quad.dest.x, sx, u1, region.w, quad.flipX);
      if (quad.flipX) std::swap(left, right);
      if (right <= left || right <= 0 || (screen_.w > 0 && left >= screen_.w)) continue;
      const SDL_Rect part{region.x + u, region.y + v, u1 - u, v1 - v};
      // Each tile is its own cache entry, keyed by its part of the texture. Mirroring needs both
      // halves: the edges above place the tile on the opposite side, and the copy mirrors the
      // pixels inside it.
      const ScaledTextureCache::Copy copy =
          scaled_.Get(texture, part, right - left, bottom - top, quad.flipX, quad.flipY, false);
      if (!copy.texture) return false;
      Copy(copy, {0, 0, right - left, bottom - top}, {left, top, right - left, bottom - top}, quad,
           tint);
    }
  }
  return true;
}

// Works from the source texture itself, so size, mirroring and rotation are all handed to SDL,
// with fractional coordinates kept as they are.
void Renderer2D::DrawStretched(const Texture& texture, const SDL_Rect& region, const Quad& quad,
                               Rgba8 tint) {
  SDL_Texture* handle = texture.Handle();
  Check(SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b), "tint");
  Check(SDL_SetTextureAlphaMod(handle, tint.a), "tint alpha");
  const SDL_FRect dest{quad.dest.x, quad.dest.y, quad.dest.width, quad.dest.height};
  const SDL_FPoint center{quad.center.x * dest.w, quad.center.y * dest.h};
  const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
  Check(SDL_RenderCopyExF(renderer_, handle, &region, &dest, -quad.rotation, &center,
                          static_cast<SDL_RendererFlip>(flip)),
        "texture");
}

void Renderer2D::DrawSprite(const Sprite& sprite, const SpriteDraw& draw) {
  if (!sprite.texture) return;
  // A flip flag and a negative scale cancel each other, so setting both draws the sprite
  // unmirrored. The size below then uses the absolute scale.
  const bool flipX = draw.flipX != (draw.scale.x < 0);
  const bool flipY = draw.flipY != (draw.scale.y < 0);
  const float w = static_cast<float>(sprite.region.w) * std::abs(draw.scale.x);
  const float h = static_cast<float>(sprite.region.h) * std::abs(draw.scale.y);
  if (w <= 0 || h <= 0) return;
  // Pivot in dest pixels from the top-left, after mirroring (a mirror keeps the pivot in place).
  const float fx = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
  // The sprite's pivot counts y from the bottom while the screen counts from the top. A pivot y of
  // 0 gives fy 1, so an unmirrored sprite stands on draw.position.
  const float fy = flipY ? sprite.pivot.y : 1.0f - sprite.pivot.y;
  Quad quad;
  // For a pivot x of 0.25, a width of 40 and position x 100, the left edge is 90, or 70 when
  // mirrored. The pivot stays at 100 in both cases.
  quad.dest = {draw.position.x - fx * w, draw.position.y - fy * h, w, h};
  quad.rotation = draw.rotation;
  // Rotating about the same fractions keeps the pivot on draw.position at any angle.
  quad.center = {fx, fy};
  quad.tint = draw.tint;
  quad.flipX = flipX;
  quad.flipY = flipY;
  DrawTexture(*sprite.texture, sprite.region, quad);
}

void Renderer2D::FillRect(const Rect& rect, Color color) {
  if (!Drawable(rect) || !SetDrawColor(color)) return;
  // Unlike textures, rectangles keep their fractional edges.
  const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
  Check(SDL_RenderFillRectF(renderer_, &r), "rectangle");
}

void Renderer2D::DrawLine(Vector2 from, Vector2 to, Color color) {
  // One end out of range drops the whole line; it is not shortened to fit.
  if (!Drawable(from.x) || !Drawable(from.y) || !Drawable(to.x) || !Drawable(to.y) ||
      !SetDrawColor(color))
    return;
  Check(SDL_RenderDrawLineF(renderer_, from.x, from.y, to.x, to.y), "line");
}

void Renderer2D::DrawText(Font& font, std::string_view text, int size, Vector2 position,
                          Color color, TextAlign align) {
  const Texture* texture = font.Render(text, size, align);
  if (!texture) return;
  // An outline font's texture is the plain text's grown by its outline on every side.
  const float rim = static_cast<float>(font.Outline());
  const float w = static_cast<float>(texture->Width()) - 2 * rim;
  const float shift = align == TextAlign::Center ? w * 0.5f : align == TextAlign::Right ? w : 0.0f;
  Quad quad;
  // Whole pixels: the glyphs are copied 1:1 and stay sharp.
  quad.dest = {std::round(position.x - shift) - rim, std::round(position.y) - rim, w + 2 * rim,
               static_cast<float>(texture->Height())};
  quad.tint = color;
  DrawTexture(*texture, SDL_Rect{0, 0, texture->Width(), texture->Height()}, quad);
}

void Renderer2D::DrawGlyphs(Font& font, std::string_view text, int size, Vector2 position,
                            Color color, TextAlign align) {
  const Font::GlyphRun run = font.Layout(text, size, align);
  const float w = static_cast<float>(run.width);
  const float shift = align == TextAlign::Center ? w * 0.5f : align == TextAlign::Right ? w : 0.0f;
  const float rim = static_cast<float>(font.Outline());  // each glyph grown by it on every side
  const float left = std::round(position.x - shift) - rim, top = std::round(position.y) - rim;
  Quad quad;
  quad.tint = color;
  for (const Font::PlacedGlyph& g : *run.glyphs) {
    const Texture& t = *g.texture;
    quad.dest = {left + static_cast<float>(g.x), top + static_cast<float>(g.y),
                 static_cast<float>(t.Width()), static_cast<float>(t.Height())};
    DrawTexture(t, SDL_Rect{0, 0, t.Width(), t.Height()}, quad);
  }
}

void Renderer2D::EndFrame() { SDL_RenderPresent(renderer_); }

}  // namespace engine

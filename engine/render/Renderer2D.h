// Immediate 2D drawing of one frame in screen pixels (origin top-left, y down): textured quads,
// sprites, filled rectangles, lines and text, drawn in call order with alpha blending. Colours
// arrive as the engine's unclamped floats and are clamped only here (Rgba8.h), so a tint alpha of
// 1.7 draws opaque. A frame is BeginFrame, draws, optionally a ScreenCapture, then EndFrame.
//
// Textures land on whole pixels and are drawn 1:1: one drawn at another size or mirrored is drawn
// from a copy scaled (and mirrored) once (ScaledTextureCache.h); only a real rotation goes through
// SDL's rotating copy, of that scaled copy.
//
// Does not own the SDL renderer (Display does) and must go before it. Main thread only.
#pragma once

#include <string_view>

#include <SDL_rect.h>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Rgba8.h"
#include "engine/render/ScaledTextureCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct Quad {
  Rect dest;                          // screen pixels, x/y the top-left corner
  float rotation = 0;                 // degrees, counter-clockwise as seen on the screen
  Vector2 center{0.5f, 0.5f};         // rotation centre as a fraction of dest from its top-left
  Color tint = Color::white();        // multiplies the texture, alpha included
  bool flipX = false, flipY = false;  // mirror the texture inside dest
};

struct SpriteDraw {
  Vector2 position;     // screen pixels where the sprite's pivot lands
  Vector2 scale{1, 1};  // screen pixels per texture pixel; negative mirrors
  float rotation = 0;   // degrees counter-clockwise about the pivot
  Color tint = Color::white();
  bool flipX = false, flipY = false;  // mirror about the pivot
};

class Renderer2D {
 public:
  explicit Renderer2D(SDL_Renderer* renderer);

  // Clears the whole screen.
  void BeginFrame(Color clear);
  // `region` in texture pixels from its top-left. Nothing is drawn at a (clamped) alpha of 0, nor
  // for coordinates that are NaN or a million pixels or more away (far off the screen).
  void DrawTexture(const Texture& texture, const SDL_Rect& region, const Quad& quad);
  void DrawSprite(const Sprite& sprite, const SpriteDraw& draw);
  void FillRect(const Rect& rect, Color color);
  void DrawLine(Vector2 from, Vector2 to, Color color);
  // `position` is the top of the text and, by `align`, its left end, middle or right end.
  // Throws as Font::Render does.
  void DrawText(Font& font, std::string_view text, int size, Vector2 position, Color color,
                TextAlign align = TextAlign::Left);
  // As DrawText, glyph by glyph (Font::Layout): for a text that changes every frame.
  void DrawGlyphs(Font& font, std::string_view text, int size, Vector2 position, Color color,
                  TextAlign align = TextAlign::Left);
  // Shows the frame.
  void EndFrame();

  SDL_Renderer* Handle() const { return renderer_; }
  const ScaledTextureCache& ScaledCopies() const { return scaled_; }

 private:
  // Logs the first failing draw call with SDL's reason; later ones would repeat it every frame.
  void Check(int result, const char* what);
  bool SetDrawColor(Color color);
  // Draws `source` of a texture or copy 1:1 at `dest` (turned as `quad` says), clipped to the
  // screen.
  void Copy(const ScaledTextureCache::Copy& copy, SDL_Rect source, SDL_Rect dest, const Quad& quad,
            Rgba8 tint);
  // Too large for one copy (a layer stretched over many screens), unturned: in scaled tiles.
  // False when a tile cannot be made either.
  bool DrawTiles(const Texture& texture, const SDL_Rect& region, const Quad& quad, Rgba8 tint);
  // Without a scaled copy (too large): SDL scales, mirrors and turns it.
  void DrawStretched(const Texture& texture, const SDL_Rect& region, const Quad& quad, Rgba8 tint);

  SDL_Renderer* renderer_;
  ScaledTextureCache scaled_;
  SDL_Rect screen_{};  // the output, as of BeginFrame
  bool reportedFailure_ = false;
};

}  // namespace engine

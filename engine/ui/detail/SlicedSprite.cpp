/*
 * Cuts a sprite and its target rect into a three by three grid and draws each cell as its own
 * quad. Split works on one axis at a time and is called once for columns and once for rows;
 * DrawSliced pairs the two results. A sprite without a texture draws nothing.
 */
#include "engine/ui/detail/SlicedSprite.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Edges of the three bands along one axis: source (texture pixels) and destination (screen).
struct Bands {
  // Four edges bound three bands: band i runs from edge i to edge i + 1.
  std::array<int, 4> source;
  std::array<float, 4> dest;
};

// Borders of 20 and 10 at scale 2 need 60 pixels; in a rect of 30 they shrink by half to 20 and
// 10, and the middle gets no width. The source edges do not shrink, so the whole border is
// squeezed in rather than cut.
Bands Split(int sourceStart, int sourceSize, int lowBorder, int highBorder, float destStart,
            float destSize, float scale) {
  float low = static_cast<float>(lowBorder) * scale, high = static_cast<float>(highBorder) * scale;
  if (low + high > destSize && low + high > 0) {
    const float shrink = destSize / (low + high);
    low *= shrink;
    high *= shrink;
  }
  // Whole-pixel edges: neighbouring slices then share an edge exactly and no seam shows between
  // them.
  return {{sourceStart, sourceStart + lowBorder, sourceStart + sourceSize - highBorder,
           sourceStart + sourceSize},
          {std::round(destStart), std::round(destStart + low),
           std::round(destStart + destSize - high), std::round(destStart + destSize)}};
}

}  // namespace

void DrawSliced(Renderer2D& renderer, const Sprite& sprite, const Rect& dest, Vector2 pixelScale,
                Color tint) {
  if (!sprite.texture) return;
  const SDL_Rect& r = sprite.region;
  const SpriteBorder& b = sprite.border;
  const Bands cols = Split(r.x, r.w, b.left, b.right, dest.x, dest.width, pixelScale.x);
  const Bands rows = Split(r.y, r.h, b.top, b.bottom, dest.y, dest.height, pixelScale.y);
  Quad quad;
  quad.tint = tint;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect source{cols.source[col], rows.source[row],
                            cols.source[col + 1] - cols.source[col],
                            rows.source[row + 1] - rows.source[row]};
      quad.dest = {cols.dest[col], rows.dest[row], cols.dest[col + 1] - cols.dest[col],
                   rows.dest[row + 1] - rows.dest[row]};
      // Drops cells with no area, such as those of a missing border or a middle squeezed to
      // nothing.
      if (source.w <= 0 || source.h <= 0 || quad.dest.width <= 0 || quad.dest.height <= 0) continue;
      renderer.DrawTexture(*sprite.texture, source, quad);
    }
}

}  // namespace engine

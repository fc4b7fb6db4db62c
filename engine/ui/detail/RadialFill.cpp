/*
 * Builds the swept part of a rect as a triangle fan around its centre and submits it in one
 * SDL_RenderGeometry call. Outline points are found by angle first, and texture coordinates then
 * follow from each point's place in the rect, so the sprite is cut off by the sweep, not squeezed
 * into it.
 */
#include "engine/ui/detail/RadialFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/render/Rgba8.h"

namespace engine {
namespace {

constexpr float kTurn = 2.0f * Mathf::PI;

}  // namespace

void DrawRadialFill(Renderer2D& renderer, const Sprite* sprite, const Rect& dest, Color tint,
                    float amount, bool clockwise) {
  const Rgba8 c = Rgba8::From(tint);
  if (c.a == 0 || amount <= 0 || dest.width <= 0 || dest.height <= 0) return;
  const float sweep = std::min(amount, 1.0f) * kTurn;
  const float hw = dest.width * 0.5f, hh = dest.height * 0.5f;
  const Vector2 center{dest.x + hw, dest.y + hh};
  // Counter-clockwise only mirrors x, so the angles below still rise from 0 to sweep.
  const float side = clockwise ? 1.0f : -1.0f;
  // Where the ray at `angle` (from the top, screen y down) leaves the rect.
  auto edge = [&](float angle) {
    const Vector2 d{side * std::sin(angle), -std::cos(angle)};
    // The nearer side stops the ray. For a 100 by 50 rect at angle 0, d is (0, -1), tx is infinite
    // and ty is 25, giving the middle of the top edge.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : INFINITY;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : INFINITY;
    const float t = std::min(tx, ty);
    return Vector2{center.x + d.x * t, center.y + d.y * t};
  };
  // The fan: the centre, the start at the top, each corner passed, the end of the sweep.
  std::array<Vector2, 7> points;
  int n = 0;
  points[n++] = center;
  points[n++] = edge(0);
  const float corner = std::atan2(hw, hh);
  // The angles are in rising order, as the fan needs. Half a turn passes two corners: 5 points, 3
  // triangles. A full turn passes all four and fills the 7 points and 15 indices.
  for (float a : {corner, Mathf::PI - corner, Mathf::PI + corner, kTurn - corner})
    if (a < sweep) points[n++] = edge(a);
  points[n++] = edge(sweep);

  const Texture* texture = sprite ? sprite->texture : nullptr;
  std::array<SDL_Vertex, 7> vertices{};
  for (int i = 0; i < n; ++i) {
    SDL_Vertex& v = vertices[i];
    v.position = {points[i].x, points[i].y};
    v.color = {c.r, c.g, c.b, c.a};
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
      const SDL_Rect& r = sprite->region;
      // Texels first, then a fraction of the whole texture: the centre of a region at x 64, 32
      // wide, in a 256 texture gives (64 + 16) / 256 = 0.3125.
      const float u = (static_cast<float>(r.x) +
                       (points[i].x - dest.x) / dest.width * static_cast<float>(r.w)) /
                      texture->Width();
      const float w = (static_cast<float>(r.y) +
                       (points[i].y - dest.y) / dest.height * static_cast<float>(r.h)) /
                      texture->Height();
      v.tex_coord = {u, w};
    }
  }
  std::array<int, 15> indices{};
  int count = 0;
  for (int i = 1; i + 1 < n; ++i) {
    indices[count++] = 0;
    indices[count++] = i;
    indices[count++] = i + 1;
  }
  SDL_Texture* handle = texture ? texture->Handle() : nullptr;
  if (handle) {
    // The vertices carry the tint; other draws of this texture may have left their own.
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
  }
  if (SDL_RenderGeometry(renderer.Handle(), handle, vertices.data(), n, indices.data(), count) != 0)
    throw std::runtime_error(std::string("radial fill failed: ") + SDL_GetError());
}

}  // namespace engine

// A named region of a texture with the point it is placed by (its pivot) and its scale in the
// world. Sprites live in their sheet (SpriteSheet.h); a Sprite is valid as long as its sheet is.
#pragma once

#include <string>

#include <SDL_rect.h>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Edges that a stretched panel or button keeps at their size (nine-slice), texture pixels.
struct SpriteBorder {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
  std::string name;
  const Texture* texture = nullptr;
  SDL_Rect region{};          // pixels of the texture, origin at its top-left
  Vector2 pivot{0.5f, 0.5f};  // fraction of the region, from its bottom-left (y up, like the world)
  float pixelsPerUnit = 64.0f;  // texture pixels per world unit
  SpriteBorder border;          // zero unless the frame is meant to stretch

  // Size in world units at scale 1.
  Vector2 WorldSize() const {
    return {static_cast<float>(region.w) / pixelsPerUnit,
            static_cast<float>(region.h) / pixelsPerUnit};
  }
};

}  // namespace engine

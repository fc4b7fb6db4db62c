// A part of a rect swept about its centre from the top: `amount` of the full turn (0..1),
// clockwise or not, textured with a sprite stretched over the rect, or in a plain colour.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"

namespace engine {

// `sprite` may be null (plain colour).
void DrawRadialFill(Renderer2D& renderer, const Sprite* sprite, const Rect& dest, Color tint,
                    float amount, bool clockwise);

}  // namespace engine

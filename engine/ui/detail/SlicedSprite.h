// Nine-slice drawing of a sprite with borders: corners unstretched, edges stretched along one
// axis, the middle along both. Borders are sized at one texture pixel per canvas unit times
// `pixelScale` and shrink together when the rect is smaller than they are.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"

namespace engine {

void DrawSliced(Renderer2D& renderer, const Sprite& sprite, const Rect& dest, Vector2 pixelScale,
                Color tint);

}  // namespace engine

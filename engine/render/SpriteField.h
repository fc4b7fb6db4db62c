// The load-time check of a component's "sprite" field ("sheet/frame"), shared by the types that
// draw one (SpriteRenderer, Image, ParticleSystem).
#pragma once

#include <string>

namespace engine {

class LoadContext;

// For a scene's own objects in a world whose display is open: fails the load (ctx.Fail, field
// "sprite") when `sprite` names a sheet that does not load (missing, damaged, a frame's rect
// outside its image, a bad PNG), the message naming the sheet's file, the frame and what is
// wrong. Otherwise (an empty name, an unknown frame of a good sheet, a clone, no display) it does
// nothing, and a bad name is reported once when first drawn.
void CheckSpriteField(const std::string& sprite, LoadContext& ctx);

}  // namespace engine

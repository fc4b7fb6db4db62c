#include "engine/render/SpriteField.h"

#include "engine/core/World.h"
#include "engine/core/data/LoadContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void CheckSpriteField(const std::string& sprite, LoadContext& ctx) {
  if (sprite.empty() || !ctx.sceneObjects || !ctx.world) return;
  RenderSystem* render = ctx.world->FindService<RenderSystem>();
  if (!render || !render->GetDisplay()) return;
  try {
    render->FindSprite(sprite);
  } catch (const SheetLoadError& e) {
    LoadContext::Scope scope(ctx, "sprite");
    ctx.field = "sprite";
    ctx.Fail(e.what());
  } catch (const std::exception&) {
    // A good sheet without that frame, or a malformed name: reported once when first drawn.
  }
}

}  // namespace engine

/*
 * Ties the text names used in data to members of Camera, SpriteRenderer and the Material asset,
 * through chained calls on the registry. The strings stand apart from the C++ identifiers:
 * renaming a member only needs its pointer changed here, while changing a string changes what data
 * must say.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/data/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteField.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderTypes(Registry& r) {
  r.Component<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask);
  // Validation looks at the sprite reference only; sorting layer names are resolved later, by
  // RenderSystem's name check.
  r.Component<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("sortingLayerName", &SpriteRenderer::sortingLayerName)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("material", &SpriteRenderer::material)
      .Validate([](SpriteRenderer& c, LoadContext& ctx) { CheckSpriteField(c.sprite, ctx); });
  r.Enum("MaterialLook", kMaterialLookNames);
  r.DataAsset<Material>("Material")
      .Field("look", &Material::look)
      .Field("flashColor", &Material::flashColor)
      .Field("flashAmount", &Material::flashAmount);
}

}  // namespace engine

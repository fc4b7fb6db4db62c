#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::SetSprite(const Sprite* s) {
  current_ = s;
  resolvedName_ = sprite;
}

int SpriteRenderer::SortingLayerIndex() {
  if (layerResolved_ && layerName_ == sortingLayerName) return layerIndex_;
  const auto& settings = ProjectSettings::Get();
  layerName_ = sortingLayerName;
  layerResolved_ = true;
  layerIndex_ = settings.SortingLayerIndex(sortingLayerName);
  if (layerIndex_ < 0) {
    Log::Warning("SpriteRenderer on '{}': unknown sorting layer '{}', drawn on 'Default'", gameObject().path(),
                 sortingLayerName);
    layerIndex_ = std::max(0, settings.SortingLayerIndex("Default"));
  }
  return layerIndex_;
}

void SpriteRenderer::Awake() { serial_ = world().Service<RenderSystem>().NextSerial(); }
void SpriteRenderer::OnEnable() { world().Service<RenderSystem>().Add(*this); }
void SpriteRenderer::OnDisable() { world().Service<RenderSystem>().Remove(*this); }

}  // namespace engine

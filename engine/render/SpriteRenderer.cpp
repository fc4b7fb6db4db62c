/*
 * Ties a sprite renderer to the world's RenderSystem: Awake takes a serial number, then enabling
 * and disabling add and remove it.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::SetSprite(const Sprite* s) {
  current_ = s;
  // Recording the present name marks `s` as the sprite for it, although it was not looked up by
  // that name.
  resolvedName_ = sprite;
}

int SpriteRenderer::SortingLayerIndex() {
  return sortingLayer_.Resolve(sortingLayerName, "SpriteRenderer", gameObject());
}

void SpriteRenderer::Awake() { serial_ = world().Service<RenderSystem>().NextSerial(); }
void SpriteRenderer::OnEnable() { world().Service<RenderSystem>().Add(*this); }
void SpriteRenderer::OnDisable() { world().Service<RenderSystem>().Remove(*this); }

}  // namespace engine

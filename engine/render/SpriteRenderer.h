// Draws one sprite at its object's world position, rotation and scale (lossyScale), tinted by
// `color`. Designers name the sprite as "sheet/frame" (assets/sprites/<sheet>.json); code such as
// an animator may hand a loaded sprite over with SetSprite. Which renderer is drawn over which
// comes from the sorting layer (its index in the project settings' sortingLayers; an unknown name
// counts as "Default" and is reported once), then sortingOrder, then creation order.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/data/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayerCache.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour {
 public:
  std::string sprite;  // "sheet/frame"; empty draws nothing
  Color color = Color::white();
  bool flipX = false, flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  AssetRef<Material> material;  // none: the normal look

  // Draws `s` (which must outlive its use here) until `sprite` is given another name.
  void SetSprite(const Sprite* s);
  // The sprite drawn last (null before the first drawn frame, for an empty or a bad name).
  const Sprite* CurrentSprite() const { return current_; }

  // Sorting layer index, resolved once per name.
  int SortingLayerIndex();
  std::uint64_t serial() const { return serial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;  // resolves `sprite` into current_

  std::uint64_t serial_ = 0;
  const Sprite* current_ = nullptr;
  std::string resolvedName_;  // the name current_ was resolved from
  SortingLayerCache sortingLayer_;
};

}  // namespace engine

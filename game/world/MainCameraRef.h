// The scene singleton that hands out the main camera.
#pragma once

#include "engine/core/data/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/core/Singleton.h"

namespace game {

class MainCameraRef : public Singleton<MainCameraRef> {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Camera> canvasCamera;
  engine::LayerMask defaultGameplayLayermask;
  engine::LayerMask buildingLayermask;

  // The cached camera; when there is none, the camera on this singleton's own object.
  engine::Ref<engine::Camera> MainCamera();
};

}  // namespace game

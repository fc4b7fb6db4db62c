#include "game/world/MainCameraRef.h"

#include "engine/core/data/Registry.h"

namespace game {

engine::Ref<engine::Camera> MainCameraRef::MainCamera() {
  if (!camera) camera = gameObject().GetComponent<engine::Camera>();
  return camera;
}

void MainCameraRef::Register(engine::Registry& registry) {
  registry.Component<MainCameraRef>("MainCameraRef")
      .Field("canvasCamera", &MainCameraRef::canvasCamera)
      .Field("defaultGameplayLayermask", &MainCameraRef::defaultGameplayLayermask)
      .Field("buildingLayermask", &MainCameraRef::buildingLayermask);
}

}  // namespace game

/*
 * Looks the camera up on demand and keeps it until its handle reads null.
 */
#include "game/world/MainCameraRef.h"

namespace game {

engine::Ref<engine::Camera> MainCameraRef::MainCamera() {
  if (!camera) camera = gameObject().GetComponent<engine::Camera>();
  return camera;
}

}  // namespace game

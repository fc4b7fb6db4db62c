/*
 * Converts the viewport point to a world position through the main camera and moves the object
 * there, keeping its z and either axis whose switch is off.
 */
#include "game/world/AnchorTransform.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace game {

engine::Camera& AnchorTransform::cameraRef() {
  if (!_camera) _camera = world().Service<engine::RenderSystem>().MainCamera();
  return *_camera;
}

void AnchorTransform::SetAnchor() {
  // With both axes on, point (0.5, 1) and offset (0, -1) place the object one unit below the top
  // centre.
  const engine::Vector3 p =
      cameraRef().ViewportToWorldPoint({targetViewportPoint.x, targetViewportPoint.y, 0});
  const engine::Vector3 current = transform().position();
  transform().SetPosition({setHorizontalPosition ? p.x + offset.x : current.x,
                           setVerticalPosition ? p.y + offset.y : current.y, current.z});
}

}  // namespace game

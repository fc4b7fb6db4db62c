/*
 * Shifts a layer from its starting position by a share of the camera's displacement; without a
 * follower it never subscribes and stays put.
 */
#include "game/world/LayerParallaxController.h"

#include "game/world/CameraFollow.h"

namespace game {

void LayerParallaxController::Start() {
  originalPosition = transform().position();
  camera_ = CameraFollow::For(*this);
  if (!camera_) return;
  cameraUpdate_ = camera_->OnCameraUpdate.Subscribe([this] { OnCameraUpdate(); });
}

void LayerParallaxController::OnCameraUpdate() {
  const engine::Vector3 d = camera_->MovedDirection();
  // Compares with the displacement last applied, so tiny steps add up until they count.
  if ((d - lastMovedDirection).SqrMagnitude() < 1e-10f) return;  // the camera has not moved
  transform().SetPosition(originalPosition + d * parallaxValue);
  lastMovedDirection = d;
}

}  // namespace game

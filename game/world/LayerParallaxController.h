// A background layer that follows a fraction of the camera's displacement from where both
// started (0: fixed in the world, 1: fixed to the camera), in the camera's OnCameraUpdate.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CameraFollow;

class LayerParallaxController : public engine::Behaviour {
 public:
  float parallaxValue = 0;             // share of the camera's move the layer follows
  engine::Vector3 originalPosition;    // world units
  engine::Vector3 lastMovedDirection;  // world units

  void Start() override;
  void OnCameraUpdate();

 private:
  engine::Ref<CameraFollow> camera_;
  engine::Subscription cameraUpdate_;  // ends with the layer
};

}  // namespace game

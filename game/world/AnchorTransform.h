// Pins this object, once on its first frame, to a point of the camera's viewport plus a world
// offset, on x, on y, or both.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace game {

class AnchorTransform : public engine::Behaviour {
 public:
  engine::Vector2 targetViewportPoint;  // 0..1 across, 0..1 up
  engine::Vector2 offset;               // world units
  bool setHorizontalPosition = false;
  bool setVerticalPosition = false;

 private:
  engine::Ref<engine::Camera> _camera;

 public:
  // The scene's main camera, cached on first use.
  engine::Camera& cameraRef();
  void SetAnchor();
  void Start() override { SetAnchor(); }
};

}  // namespace game

// Places this object, once on its first frame, where `toCamera` shows the screen spot at which
// `fromCamera` shows another object (at depth 10 in front of `toCamera`).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace game {

class TranslateCameraPosition : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> fromTransformReference;  // its transform is what is shown
  engine::Ref<engine::Camera> fromCamera;
  engine::Ref<engine::Camera> toCamera;

  // Does nothing while a reference is missing.
  void TranslatePosition();
  void Start() override { TranslatePosition(); }
};

}  // namespace game

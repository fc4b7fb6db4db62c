// Sizes an orthographic camera, once on its first frame, so that the screen shows the reference
// resolution's width, its height or a blend, whatever the screen's aspect.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/world/ScaleType.h"

namespace engine {
class LoadContext;
class Registry;
}  // namespace engine

namespace game {

class MainCameraScaler : public engine::Behaviour {
 public:
  friend void RegisterWorldTypes(engine::Registry& r);  // registers private parts too
  // The scaler created last.
  static engine::Ref<MainCameraScaler> Instance;

  bool IsEnabled = false;  // when false the scaler only measures the aspects
  engine::Ref<engine::Camera> myCamera;
  std::int32_t targetWidth = 750;    // reference resolution, pixels
  std::int32_t targetHeight = 1334;  // reference resolution, pixels

 private:
  float orthographicSize = 5;  // units: half the view's height at the reference resolution

 public:
  ScaleType type = ScaleType::Width;
  float normalAspect = 0;   // targetWidth / targetHeight
  float currentAspect = 0;  // screen width / screen height

 private:
  float currentOrthographicSize = 0;  // units: half the view's height

 public:
  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float value) {
    orthographicSize = value;
    UpdateScale();
  }
  float CurrentOrthographicSize() const { return currentOrthographicSize; }

  // Measures both aspects; when enabled, fits the camera by `type`.
  void UpdateScale();
  // One rule each, with the aspects measured last, whatever IsEnabled and type say.
  void ScaleWidth();
  void ScaleHeight();
  void ScaleMiddle();
  void UpdateCameraSize();

  void Awake() override { Instance = this; }
  void Start() override { UpdateScale(); }

 private:
  static void Validate(MainCameraScaler& scaler, engine::LoadContext& ctx);
  void Apply(float size);
  float WidthSize() const { return orthographicSize * normalAspect / currentAspect; }
};

}  // namespace game

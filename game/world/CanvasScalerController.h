// Sets, every frame, how the interface's canvas scaler weighs the screen's width against its
// height; the scaler is written only when the weight changes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasScaler.h"
#include "game/world/ScaleType.h"

namespace game {

class CanvasScalerController : public engine::Behaviour {
 public:
  ScaleType type = ScaleType::Width;
  float currentAspect = 0;  // screen width / screen height
  engine::Ref<engine::CanvasScaler> canvasScaler;

 private:
  float lastCanvasScale = -1000;  // a factor; -1000: nothing applied yet
  float currentCanvasScale = 0;   // a factor

 public:
  // Weight 0, 1 or 0.5, applied through UpdateCanvasScale.
  void ScaleWidth();
  void ScaleHeight();
  void ScaleMiddle();
  // Writes the weight chosen when it differs from the one applied last.
  void UpdateCanvasScale();

  void Update() override;
};

}  // namespace game

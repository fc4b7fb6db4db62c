/*
 * Turns the screen's aspect and the chosen scale type into a weight each frame, then hands it to
 * the canvas scaler through UpdateCanvasScale.
 */
#include "game/world/CanvasScalerController.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace game {

void CanvasScalerController::Update() {
  const engine::ScreenSize screen = world().Service<engine::RenderSystem>().ScreenSize();
  // The casts avoid integer division, which would turn 750 / 1334 into 0 instead of about 0.56.
  currentAspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  ApplyScaleType(*this, type, currentAspect > 0.5f);
}

void CanvasScalerController::ScaleWidth() {
  currentCanvasScale = 0;
  UpdateCanvasScale();
}

void CanvasScalerController::ScaleHeight() {
  currentCanvasScale = 1;
  UpdateCanvasScale();
}

void CanvasScalerController::ScaleMiddle() {
  currentCanvasScale = 0.5f;
  UpdateCanvasScale();
}

void CanvasScalerController::UpdateCanvasScale() {
  // The starting value of -1000 makes even a first weight of 0 count as a change.
  if (currentCanvasScale != lastCanvasScale && canvasScaler)
    canvasScaler->matchWidthOrHeight = currentCanvasScale;
  lastCanvasScale = currentCanvasScale;
}

}  // namespace game

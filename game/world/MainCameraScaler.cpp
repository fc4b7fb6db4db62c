/*
 * Derives an orthographic size from the reference resolution and the screen's aspect, then writes
 * it to the camera. UpdateScale measures first, because the width rule divides by the measured
 * aspect.
 */
#include "game/world/MainCameraScaler.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/core/data/LoadContext.h"
#include "engine/render/RenderSystem.h"

namespace game {

engine::Ref<MainCameraScaler> MainCameraScaler::Instance;

void MainCameraScaler::UpdateScale() {
  normalAspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
  const engine::ScreenSize screen = world().Service<engine::RenderSystem>().ScreenSize();
  currentAspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  if (!IsEnabled) return;
  ApplyScaleType(*this, type, currentAspect >= 0.5f);
}

// With size 5, a 750 x 1334 reference and a screen aspect of 0.5, WidthSize is 5 * 0.562 / 0.5,
// about 5.62; ScaleMiddle then gives about 5.31.
void MainCameraScaler::ScaleWidth() { Apply(WidthSize()); }
void MainCameraScaler::ScaleHeight() { Apply(orthographicSize); }
void MainCameraScaler::ScaleMiddle() { Apply((orthographicSize + WidthSize()) * 0.5f); }

void MainCameraScaler::Apply(float size) {
  currentOrthographicSize = size;
  UpdateCameraSize();
}

void MainCameraScaler::UpdateCameraSize() { myCamera->orthographicSize = currentOrthographicSize; }

// Both sides must be positive because UpdateScale divides by the height; when both are wrong, the
// failure names targetWidth.
void MainCameraScaler::Validate(MainCameraScaler& scaler, engine::LoadContext& ctx) {
  if (scaler.targetWidth > 0 && scaler.targetHeight > 0) return;
  ctx.field = scaler.targetWidth > 0 ? "targetHeight" : "targetWidth";
  ctx.Fail(fmt::format("the reference resolution {} x {} must be positive", scaler.targetWidth,
                       scaler.targetHeight));
}

}  // namespace game

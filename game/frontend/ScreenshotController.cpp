#include "game/frontend/ScreenshotController.h"

#include "engine/core/Log.h"

namespace game {

void ScreenshotController::Awake() { instance = this; }

void ScreenshotController::ShareScreenShot() {
  if (ScreenshotStart.HasHandlers()) ScreenshotStart.Raise();
  // The sheet captures at the end of this frame and calls back once it has closed. Desktop
  // sheets are not popovers, so there is nothing to anchor at the last touch.
  engine::ShareSheet::Of(world()).Share(
      shareText, [self = engine::Ref<ScreenshotController>(this)](engine::ShareResult result) {
        if (self) self->FinishedSharing(result);
      });
}

void ScreenshotController::FinishedSharing(engine::ShareResult result) {
  if (ScreenshotEnd.HasHandlers()) ScreenshotEnd.Raise();
  engine::Log::Info("Finished sharing");
  engine::Log::Info(std::string("Share Result = ") + engine::ShareResultName(result));
}

}  // namespace game

#include "game/frontend/ShareScreenshotButton.h"

#include "engine/core/data/Registry.h"
#include "game/frontend/ScreenshotController.h"

namespace game {

void ShareScreenshotButton::Register(engine::Registry& registry) {
  registry.Component<ShareScreenshotButton>("ShareScreenshotButton")
      .Operation("OnClickButton", &ShareScreenshotButton::OnClickButton);
}

void ShareScreenshotButton::OnClickButton() { ScreenshotController::instance->ShareScreenShot(); }

}  // namespace game

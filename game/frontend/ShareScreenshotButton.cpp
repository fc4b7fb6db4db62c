/*
 * Forwards the click to ScreenshotController::instance, which must be set by then.
 */
#include "game/frontend/ShareScreenshotButton.h"

#include "game/frontend/ScreenshotController.h"

namespace game {

void ShareScreenshotButton::OnClickButton() { ScreenshotController::instance->ShareScreenShot(); }

}  // namespace game

/*
 * Turns its own object off on the screenshot start event and back on at the end event.
 */
#include "game/frontend/ScreenshotHiddenObject.h"

#include "engine/core/GameObject.h"
#include "game/frontend/ScreenshotController.h"

namespace game {

void ScreenshotHiddenObject::Start() {
  start_ = ScreenshotController::ScreenshotStart.Subscribe([this] { HandleScreenshotStart(); });
  end_ = ScreenshotController::ScreenshotEnd.Subscribe([this] { HandleScreenshotEnd(); });
}

void ScreenshotHiddenObject::OnDestroy() {
  // Both handlers capture this, so the subscriptions must end before the object does.
  start_.Reset();
  end_.Reset();
}

void ScreenshotHiddenObject::HandleScreenshotStart() { gameObject().SetActive(false); }

void ScreenshotHiddenObject::HandleScreenshotEnd() { gameObject().SetActive(true); }

}  // namespace game

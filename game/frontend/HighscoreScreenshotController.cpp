/*
 * Fills in the best-score label and switches its canvas from two static events, staying subscribed
 * from Start to OnDestroy.
 */
#include "game/frontend/HighscoreScreenshotController.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/frontend/ScreenshotController.h"

namespace game {

void HighscoreScreenshotController::Start() {
  start_ = ScreenshotController::ScreenshotStart.Subscribe([this] { HandleScreenshotStart(); });
  end_ = ScreenshotController::ScreenshotEnd.Subscribe([this] { HandleScreenshotEnd(); });
}

// The handlers capture `this` and the events outlive this object, so both subscriptions have to
// end with it.
void HighscoreScreenshotController::OnDestroy() {
  start_.Reset();
  end_.Reset();
}

void HighscoreScreenshotController::HandleScreenshotStart() {
  // Read at each share, so a best score set since the last one is included.
  higscoreText->text =
      "¡NUEVO HIGHSCORE! " + std::to_string(GameManager::Instance()->MaxScore()) + " MTS";
  myCanvas->SetEnabled(true);
}

void HighscoreScreenshotController::HandleScreenshotEnd() { myCanvas->SetEnabled(false); }

}  // namespace game

/*
 * Fills the label and shows its canvas when a share starts, and hides it when the share ends.
 * Start ties both handlers to the controller's static events, and OnDestroy must release them,
 * since each handler captures this object.
 */
#include "game/frontend/HighscoreScreenshotController.h"

#include <string>

#include <fmt/format.h>

#include "game/core/DailyStreet.h"
#include "game/core/GameManager.h"
#include "game/frontend/ScreenshotController.h"

namespace game {

void HighscoreScreenshotController::Start() {
  start_ = ScreenshotController::ScreenshotStart.Subscribe([this] { HandleScreenshotStart(); });
  end_ = ScreenshotController::ScreenshotEnd.Subscribe([this] { HandleScreenshotEnd(); });
}

void HighscoreScreenshotController::OnDestroy() {
  start_.Reset();
  end_.Reset();
}

void HighscoreScreenshotController::HandleScreenshotStart() {
  higscoreText->text =
      "¡NUEVO HIGHSCORE! " + std::to_string(GameManager::Instance()->MaxScore()) + " MTS";
  if (const auto& day = DailyStreet::Day(); day && dayText)
    dayText->text =
        fmt::format("Zandrel · Calle del día {:02}/{:02}/{:04}", day->day, day->month, day->year);
  // Shown only after the texts are set, so the canvas does not appear with old ones.
  myCanvas->SetEnabled(true);
}

void HighscoreScreenshotController::HandleScreenshotEnd() { myCanvas->SetEnabled(false); }

}  // namespace game

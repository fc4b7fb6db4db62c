/*
 * Fills the game-over window with the finished run's result and carries out its retry and exit
 * buttons. Start hooks the window's own animation events and the screenshot events; the texts are
 * read from GameManager each time a show begins, so nothing about the run is stored here.
 */
#include "game/ui/GameOverUI.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/frontend/ScreenshotController.h"
#include "game/ui/MenuController.h"

namespace game {
namespace {

// Only the first name added gets the prefix, because the line is still empty then: slowSpeed with
// fewerFlashes gives "Con ayudas: velocidad 80 %, menos destellos", and no assist gives "".
std::string AssistsLine(const AssistSet& used) {
  std::string line;
  auto add = [&line](bool on, const char* name) {
    if (on) line += (line.empty() ? "Con ayudas: " : ", ") + std::string(name);
  };
  add(used.slowSpeed, "velocidad 80 %");
  add(used.forgivingJump, "salto más fácil");
  add(used.fewerFlashes, "menos destellos");
  return line;
}

}  // namespace

void GameOverUI::Start() {
  subscriptions_.push_back(OnStartShowAnimation.Subscribe([this] { HandleStartShowAnimation(); }));
  subscriptions_.push_back(
      OnFinishShowAnimation.Subscribe([this] { HandleFinishShowAnimation(); }));
  subscriptions_.push_back(
      OnFinishHideAnimation.Subscribe([this] { HandleFinishHideAnimation(); }));
  subscriptions_.push_back(
      ScreenshotController::ScreenshotStart.Subscribe([this] { HandleScreenshotStart(); }));
  subscriptions_.push_back(
      ScreenshotController::ScreenshotEnd.Subscribe([this] { HandleScreenshotEnd(); }));
}

// The handlers capture `this`, and the screenshot events do not belong to this window, so the
// subscriptions must end with it.
void GameOverUI::OnDestroy() { subscriptions_.clear(); }

void GameOverUI::Retry() {
  MenuController::Instance()->GoBack();
  GameManager::Instance()->RetryGame();
}

void GameOverUI::Exit() {
  MenuController::Instance()->GoBack();
  GameManager::Instance()->GoMainMenu();
}

// `highscoreText` and `scoreText` must be set; `recordOnly` and `assistsText` may be null.
void GameOverUI::HandleStartShowAnimation() {
  const engine::Ref<GameManager> manager = GameManager::Instance();
  highscoreText->text = manager->NewHighscore() ? "¡NUEVO HIGHSCORE!" : "SCORE: ";
  scoreText->text = std::to_string(manager->Score()) + " MTS";
  if (recordOnly) recordOnly->SetActive(manager->NewHighscore());
  if (assistsText) assistsText->text = AssistsLine(manager->AssistsUsed());
}

void GameOverUI::HandleFinishShowAnimation() { myAnimator->SetEnabled(true); }

void GameOverUI::HandleFinishHideAnimation() { myAnimator->SetEnabled(false); }

void GameOverUI::HandleScreenshotStart() { myCanvas->SetEnabled(false); }

void GameOverUI::HandleScreenshotEnd() { myCanvas->SetEnabled(true); }

}  // namespace game

/*
 * Rewrites the label's text from the game manager's score on every update.
 */
#include "game/ui/ScoreUIController.h"

#include <string>

#include "game/core/GameManager.h"

namespace game {

void ScoreUIController::Update() {
  scoreText->text = std::to_string(GameManager::Instance()->Score());
}

}  // namespace game

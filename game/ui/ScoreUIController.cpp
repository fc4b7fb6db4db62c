#include "game/ui/ScoreUIController.h"

#include <string>

#include "engine/core/data/Registry.h"
#include "game/core/GameManager.h"

namespace game {

void ScoreUIController::Register(engine::Registry& registry) {
  registry.Component<ScoreUIController>("ScoreUIController")
      .Field("scoreText", &ScoreUIController::scoreText);
}

void ScoreUIController::Update() {
  scoreText->text = std::to_string(GameManager::Instance()->Score());
}

}  // namespace game

#include "game/player/AttackButtonController.h"

#include "engine/core/data/Registry.h"

namespace game {

void AttackButtonController::Register(engine::Registry& registry) {
  registry.Component<AttackButtonController>("AttackButtonController")
      .Field("filler", &AttackButtonController::filler)
      .Field("attackButton", &AttackButtonController::attackButton)
      .Field("playerController", &AttackButtonController::playerController);
}

void AttackButtonController::Start() {
  if (!playerController) playerController = PlayerController::FindTagged(world());
}

void AttackButtonController::Update() {
  if (!filler || !attackButton || !playerController) return;
  filler->fillAmount = playerController->Cooldown();
  attackButton->interactable = playerController->CanAttack();
}

}  // namespace game

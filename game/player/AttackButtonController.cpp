/*
 * Pushes the player's cooldown and attack readiness into the button each frame.
 */
#include "game/player/AttackButtonController.h"

namespace game {

void AttackButtonController::Start() {
  if (!playerController) playerController = PlayerController::FindTagged(world());
}

void AttackButtonController::Update() {
  if (!filler || !attackButton || !playerController) return;
  filler->fillAmount = playerController->Cooldown();
  // A full filler can still go with a disabled button, since CanAttack also requires Running.
  attackButton->interactable = playerController->CanAttack();
}

}  // namespace game

/*
 * Copies the player's cooldown and readiness to the button each frame, while a subscription made
 * in Start answers refused attacks with a sound and a colour flash.
 */
#include "game/player/AttackButtonController.h"

#include "engine/tween/Tweener.h"
#include "engine/ui/UiTweens.h"
#include "game/services/audio/AudioController.h"

namespace game {

void AttackButtonController::Start() {
  if (!playerController) playerController = PlayerController::FindTagged(world());
  // Saved before subscribing, so ShowRefused has the resting colour to fade back to.
  if (filler) fillerColor_ = filler->color;
  if (playerController)
    refused_ = playerController->OnAttackRefused.Subscribe([this] { ShowRefused(); });
}

void AttackButtonController::Update() {
  if (!filler || !attackButton || !playerController) return;
  filler->fillAmount = playerController->Cooldown();
  attackButton->interactable = playerController->CanAttack();
}

void AttackButtonController::ShowRefused() {
  if (auto audio = AudioController::Instance()) audio->PlayOneShotSoundEffect(kRefusedSound);
  engine::UiImage* ring = filler.get();
  if (!ring) return;
  // An earlier fade still running would overwrite the red set next.
  engine::Tweener::Of(world()).Kill(*ring);
  ring->color = kRefusedColor;
  engine::TweenColor(*ring, fillerColor_, kRefusedFade);
}

}  // namespace game

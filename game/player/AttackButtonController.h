// Fills the attack button as the attack cooldown runs, and lets it be pressed only while the
// player can attack.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/player/PlayerController.h"

namespace game {

class AttackButtonController : public engine::Behaviour {
 public:
  engine::Ref<engine::UiImage> filler;
  engine::Ref<engine::CanvasGroup> attackButton;
  // Unset in the data (a HUD template cannot name the player's object): the player tagged
  // "Player" on the first frame.
  engine::Ref<PlayerController> playerController;

  void Start() override;
  void Update() override;
};

}  // namespace game

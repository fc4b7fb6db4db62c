// Fills the attack button as the attack cooldown runs, and lets it be pressed only while the
// player can attack. An addition: an attack asked for while it cannot start flashes the ring and
// plays a short buzz, so a refused press is seen and heard.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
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

  // The ring's colour right after a refused attack; it fades back to its own over kRefusedFade.
  static constexpr engine::Color kRefusedColor{0.95f, 0.2f, 0.2f, 1};
  static constexpr float kRefusedFade = 0.35f;                   // seconds
  static constexpr const char* kRefusedSound = "AttackRefused";  // clip of the audio playlist

 private:
  void ShowRefused();

  engine::Subscription refused_;
  engine::Color fillerColor_;
};

}  // namespace game

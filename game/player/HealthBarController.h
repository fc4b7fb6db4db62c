// Shows the player's health as a bar, with a red trail that holds still for a moment after a hit
// and then catches up with the bar. A hit while the trail is busy is noticed only once it is done.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"
#include "game/player/PlayerController.h"

namespace game {

class HealthBarController : public engine::Behaviour {
 public:
  engine::Ref<engine::UiImage> filler;
  engine::Ref<engine::UiImage> redFiller;
  // Unset in the data (a HUD template cannot name the player's object): the player tagged
  // "Player" on the first frame.
  engine::Ref<PlayerController> playerController;
  float healthPercentaje = 1;
  bool hasChangedHealth = false;
  float lastTimeChangedHealth = -100;  // game seconds
  float lastPlayerHealth = 100;
  float changeHealthDelay = 0.7f;        // seconds the trail holds still
  float changeHealthAnimationSpeed = 3;  // 1/s, growth of the trail's interpolation factor

  void Start() override;
  void Update() override;

 private:
  engine::Routine FollowHealth();
};

}  // namespace game

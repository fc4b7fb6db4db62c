/*
 * Sets the bar straight to the player's current health each frame, while a coroutine pulls the red
 * bar after it. Update and FollowHealth meet in hasChangedHealth: Update raises it and stamps the
 * time, and the coroutine lowers it once both bars agree.
 */
#include "game/player/HealthBarController.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void HealthBarController::Start() {
  if (!playerController) playerController = PlayerController::FindTagged(world());
  // Without a player the bar shows nothing (the game manager names the missing player).
  if (playerController) StartCoroutine(FollowHealth());
}

void HealthBarController::Update() {
  if (!playerController || !filler) return;
  const PlayerController& player = *playerController;
  // While the flag is up lastPlayerHealth keeps its old value, so a second hit still differs from
  // it and is picked up after the flag falls.
  if (player.CurrentHealth != lastPlayerHealth && !hasChangedHealth) {
    lastTimeChangedHealth = engine::Time::time();
    hasChangedHealth = true;
    lastPlayerHealth = player.CurrentHealth;
  }
  healthPercentaje = player.CurrentHealth / player.Health;
  filler->fillAmount = std::clamp(healthPercentaje, 0.0f, 1.0f);
}

engine::Routine HealthBarController::FollowHealth() {
  lastPlayerHealth = playerController->Health;
  while (true) {
    co_await engine::WaitUntil([this] { return hasChangedHealth; });
    co_await engine::WaitUntil(
        [this] { return engine::Time::time() >= lastTimeChangedHealth + changeHealthDelay; });
    float t = 0;
    while (filler->fillAmount != redFiller->fillAmount) {
      // At speed 3, t reaches 1 after about a third of a second, which puts the trail on the bar.
      t += engine::Time::deltaTime() * changeHealthAnimationSpeed;
      const float red = redFiller->fillAmount;
      redFiller->fillAmount = red + (filler->fillAmount - red) * std::min(t, 1.0f);
      co_await engine::NextFrame();
    }
    hasChangedHealth = false;
    co_await engine::NextFrame();
  }
}

}  // namespace game

/*
 * Flies the helicopter's separate body through one routine per state. OnEnable resets the enemy
 * and starts the state handling; Showing turns into Attacking by the clock, and Dying is entered
 * from outside through EnterDyingState. Each routine loops once a frame until `state` changes, so
 * setting `state` is how control passes on.
 */
#include "game/enemies/HelicopterController.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "game/world/CameraFollow.h"

namespace game {
namespace {
constexpr float kLeftScreenAt = -0.1f;  // viewport x past which the engine sound stops

engine::Camera& GameCamera() { return CameraFollow::Instance->MyCamera(); }
}  // namespace

void HelicopterController::SetScale(engine::Vector3 scale) {
  helicopterBody->transform().SetLocalScale(scale);
}
engine::Vector3 HelicopterController::Scale() const {
  return helicopterBody->transform().localScale();
}

void HelicopterController::OnEnable() {
  _canBeDamaged = true;
  state = HelicopterState::Showing;
  CurrentHealth = Health;
  // The body is moved before it is activated, so a reused helicopter does not appear where its
  // last run ended.
  helicopterBody->transform().SetPosition(
      GameCamera().ViewportToWorldPoint(viewportPointForSpawnPosition));
  helicopterBody->SetActive(true);
  helicopterAudioSource->Play();
  StartCoroutine(HandleState());
}

// Also puts out the sign, in case the group is taken back during a warning.
void HelicopterController::OnDisable() {
  state = HelicopterState::Showing;
  ShowWarning(false);
}

void HelicopterController::ShowWarning(bool on) {
  if (!warningSign || !(warningTime > 0)) return;
  // With a blink of 0.25 s the sign is lit for the first 0.1625 s of each period; a blink of 0 or
  // less keeps it lit.
  const bool lit =
      on && (!(warningBlink > 0) || std::fmod(GameTime(), warningBlink) < warningBlink * 0.65f);
  if (lit) {
    const float x = GameCamera().ViewportToWorldPoint({warningViewportX, 0, 0}).x;
    const engine::Vector3 at = warningSign->transform().position();
    warningSign->transform().SetPosition({x, attackHeight, at.z});
  }
  if (warningSign->activeSelf() != lit) warningSign->SetActive(lit);
}

engine::Routine HelicopterController::StateRoutine() {
  switch (state) {
    case HelicopterState::Attacking:
      return Attacking();
    case HelicopterState::Dying:
      return Dying();
    case HelicopterState::Showing:
      break;
  }
  return Showing();
}

engine::Routine HelicopterController::Showing() {
  horizontalDirection = 1;
  SetScale(facingRightScale);
  const float entered = GameTime();
  myAnimator->SetBool("crashed", false);
  myCharacterController->SetEnabled(true);
  mySpriteRenderer->SetEnabled(true);
  const float k = myCharacterController->DefaultParameters.SpeedAccelerationInAir;
  do {
    SteerTowards(HorizontalSpeed, k);
    // Entered at 10 s with timeToAttack 3 and warningTime 1, the sign starts after 12 s and the
    // attack after 13 s.
    ShowWarning(GameTime() > entered + timeToAttack - warningTime);
    if (GameTime() > entered + timeToAttack) state = HelicopterState::Attacking;
    co_await engine::NextFrame();
  } while (state == HelicopterState::Showing);
}

engine::Routine HelicopterController::Attacking() {
  horizontalDirection = -1;
  SetScale(facingLeftScale);
  const engine::Vector3 p = GameCamera().ViewportToWorldPoint(viewportPointForAttackPosition);
  helicopterBody->transform().SetPosition({p.x, attackHeight, p.z});
  const float k = myCharacterController->DefaultParameters.SpeedAccelerationInAir;
  do {
    SteerTowards(-HorizontalSpeed, k);
    const float viewportX =
        GameCamera().WorldToViewportPoint(helicopterBody->transform().position()).x;
    if (viewportX <= kLeftScreenAt && helicopterAudioSource->isPlaying())
      helicopterAudioSource->Stop();
    // Starting from viewport x 1.2, the sign blinks until the body reaches 1, the view's right
    // edge.
    ShowWarning(viewportX > 1);
    co_await engine::NextFrame();
  } while (state == HelicopterState::Attacking);
}

engine::Routine HelicopterController::Dying() {
  ShowWarning(false);
  myAnimator->SetBool("crashed", true);
  StopMoving();
  helicopterAudioSource->Stop();
  do co_await engine::NextFrame();
  while (state == HelicopterState::Dying);
}

}  // namespace game

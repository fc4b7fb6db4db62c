/*
 * Drives the bouncer as a loop of state routines. OnEnable restores health and starts HandleState,
 * which runs the routine for the current state until that routine sees state change and returns.
 * The routines steer through SteerTowards and pick the next state from DistanceToPlayer, while a
 * fatal hit sets Dying from the damage reaction, outside this loop. OnDisable puts state back to
 * Idle, so the next activation starts from there.
 */
#include "game/enemies/BouncerController.h"

namespace game {
namespace {
constexpr float kTackleEndLift = 0.45f;  // units the bouncer is lifted when a tackle ends
constexpr DamageReactionKind kReaction{"explosion2"};
}  // namespace

engine::Routine BouncerController::ApplyDamageEffect() {
  return DamageReaction(kReaction, damageParticleKey, damageParticlePosition, dieTime);
}

void BouncerController::OnEnable() {
  _canBeDamaged = true;
  CurrentHealth = Health;
  StartCoroutine(HandleState());
}

void BouncerController::OnDisable() {
  state = BouncerState::Idle;
  horizontalDirection = 0;
}

void BouncerController::OnTriggerEnter2D(engine::Collider2D& other) { HurtIfPlayer(other); }

// Each state routine must wait at least one frame before it returns; otherwise this endless loop
// would spin without yielding.
engine::Routine BouncerController::HandleState() {
  while (true) {
    switch (state) {
      case BouncerState::Idle:
        co_await Idle();
        break;
      case BouncerState::Running:
        co_await FollowingPlayer();
        break;
      case BouncerState::Tackling:
        co_await Tackling();
        break;
      case BouncerState::Dying:
        co_await Dying();
        break;
    }
  }
}

void BouncerController::SetSpeedFloat(float v) {
  myAnimator->SetFloat(HorizontalSpeedAnimatorName, v);
}

engine::Routine BouncerController::Idle() {
  // Brings back a bouncer that died before it was reused.
  myCharacterController->SetEnabled(true);
  mySpriteRenderer->SetEnabled(true);
  myAnimator->SetEnabled(true);
  myAnimator->SetBool("tackling", false);
  do {
    myCharacterController->SetHorizontalForce(0);
    SetSpeedFloat(0);
    if (DistanceToPlayer() < followDistance) {
      horizontalDirection = -1;
      state = BouncerState::Running;
    }
    co_await engine::NextFrame();
  } while (state == BouncerState::Idle);
}

// Distance alone does not send a runner back to Idle: with the defaults it starts below 5 units,
// keeps running even at 8, and tackles below 2.
engine::Routine BouncerController::FollowingPlayer() {
  const float k = myCharacterController->DefaultParameters.SpeedAccelerationOnGround;
  myCharacterController->SetBoxCollider(normalCollider);
  do {
    SetSpeedFloat(SteerTowards(horizontalDirection * HorizontalSpeed, k));
    if (DistanceToPlayer() < tacklingDistance) state = BouncerState::Tackling;
    co_await engine::NextFrame();
  } while (state == BouncerState::Running);
}

engine::Routine BouncerController::Tackling() {
  const float k = myCharacterController->DefaultParameters.SpeedAccelerationOnGround;
  myAnimator->SetBool("tackling", true);
  tackleCollider->SetEnabled(true);
  myCharacterController->SetBoxCollider(tackleCollider);
  do {
    SetSpeedFloat(SteerTowards(horizontalDirection * TacklingSpeed, k));
    // With the default of 5, a tackle goes on at 4.9 and ends at 5.0. The lift happens once, as
    // the loop leaves after the next frame wait.
    if (DistanceToPlayer() >= endfollowingDistance) {
      state = BouncerState::Idle;
      transform().Translate({0, kTackleEndLift, 0});
    }
    co_await engine::NextFrame();
  } while (state == BouncerState::Tackling);
  tackleCollider->SetEnabled(false);
}

engine::Routine BouncerController::Dying() {
  myAnimator->SetEnabled(false);
  StopMoving();
  do co_await engine::NextFrame();
  while (state == BouncerState::Dying);
}

}  // namespace game

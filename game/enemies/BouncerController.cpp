/*
 * Runs a ground enemy as a state machine of coroutines. EnemyBase::HandleState awaits StateRoutine
 * over and over; each call picks the routine of the present state, which then works once per frame
 * until the state changes. Every routine waits a frame before it tests the state, so HandleState
 * cannot spin within one frame. Distance to the player drives idle, running and tackling, while a
 * deadly hit sets Dying from outside.
 */
#include "game/enemies/BouncerController.h"

namespace game {
namespace {
constexpr float kTackleEndLift = 0.45f;  // units the bouncer is lifted when a tackle ends
}  // namespace

// Deactivation stops the routines midway, so the state is put back here; the next OnEnable then
// begins in Idle, which switches the mover on again.
void BouncerController::OnDisable() {
  state = BouncerState::Idle;
  horizontalDirection = 0;
}

engine::Routine BouncerController::StateRoutine() {
  switch (state) {
    case BouncerState::Running:
      return FollowingPlayer();
    case BouncerState::Tackling:
      return Tackling();
    case BouncerState::Dying:
      return Dying();
    case BouncerState::Idle:
      break;
  }
  return Idle();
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

engine::Routine BouncerController::FollowingPlayer() {
  const float k = myCharacterController->DefaultParameters.SpeedAccelerationOnGround;
  myCharacterController->SetBoxCollider(normalCollider);
  do {
    SetSpeedFloat(SteerTowards(horizontalDirection * HorizontalSpeed, k));
    // A hit can set Dying during the wait, but the loop test directly follows the wait, so this
    // assignment cannot overwrite it.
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

/*
 * Drives the truck with one routine per state, each looping once a frame until `state` changes.
 * Idle and FollowingPlayer hand over to each other by distance to the player, while Crashed waits
 * for a reset such as the one in OnDisable.
 */
#include "game/enemies/TruckController.h"

#include "game/player/PlayerController.h"

namespace game {

void TruckController::OnEnable() {
  // Crashed disables the roof, so a reused truck needs it switched on again.
  myRoof->SetEnabled(true);
  EnemyBase::OnEnable();
}

void TruckController::OnDisable() {
  state = TruckStates::Idle;
  horizontalDirection = 0;
}

engine::Routine TruckController::StateRoutine() {
  switch (state) {
    case TruckStates::Moving:
      return FollowingPlayer();
    case TruckStates::Crashed:
      return Crashed();
    case TruckStates::Idle:
      break;
  }
  return Idle();
}

engine::Routine TruckController::Idle() {
  // Brings back a truck that crashed before it was reused.
  myCharacterController->SetEnabled(true);
  mySpriteRenderer->SetEnabled(true);
  myAnimator->SetBool("crashed", false);
  // A standing truck must not carry its rider along at the last driving speed.
  myRoof->SetCurrentSpeed({});
  do {
    myCharacterController->SetHorizontalForce(0);
    SetSpeedFloat(0);
    if (DistanceToPlayer() < followDistance) {
      // The side is chosen once, on starting; equal x positions give -1, left.
      horizontalDirection =
          playerTarget().transform().position().x > transform().position().x ? 1 : -1;
      state = TruckStates::Moving;
    }
    co_await engine::NextFrame();
  } while (state == TruckStates::Idle);
}

engine::Routine TruckController::FollowingPlayer() {
  const float k = myCharacterController->DefaultParameters.SpeedAccelerationOnGround;
  do {
    const float v = SteerTowards(horizontalDirection * HorizontalSpeed, k);
    myRoof->SetCurrentSpeed({v, 0, 0});
    SetSpeedFloat(v);
    // With the defaults, a truck started below 5 units drives on until 15, so it does not flicker
    // between states around one distance.
    if (DistanceToPlayer() >= endfollowingDistance) state = TruckStates::Idle;
    co_await engine::NextFrame();
  } while (state == TruckStates::Moving);
}

engine::Routine TruckController::Crashed() {
  myRoof->SetCurrentSpeed({});
  myRoof->SetEnabled(false);
  myAnimator->SetBool("crashed", true);
  StopMoving();
  do co_await engine::NextFrame();
  while (state == TruckStates::Crashed);
}

}  // namespace game

/*
 * Steers the motorbike each frame until its time is up, then switches its object off.
 */
#include "game/enemies/MotorbikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/enemies/Steering.h"

namespace game {

void MotorbikeController::Start() { spawnedTime = engine::Time::time(); }

void MotorbikeController::Update() {
  // Started at 4 s with despawnTime 6, it goes in the first frame after 10 s, without being
  // steered again.
  if (engine::Time::time() > spawnedTime + despawnTime) {
    gameObject().SetActive(false);
    return;
  }
  CharacterController2D& mover = *myCharacterController;
  SteerTowards(mover, speed, mover.DefaultParameters.SpeedAccelerationOnGround,
               engine::Time::deltaTime());
}

}  // namespace game

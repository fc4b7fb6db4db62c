#include "game/enemies/MotorbikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/data/Registry.h"
#include "game/enemies/Steering.h"

namespace game {

void MotorbikeController::Register(engine::Registry& registry) {
  using M = MotorbikeController;
  registry.Component<M>("MotorbikeController")
      .Field("myCharacterController", &M::myCharacterController)
      .Field("speed", &M::speed)
      .Field("despawnTime", &M::despawnTime)
      .Field("spawnedTime", &M::spawnedTime);
}

void MotorbikeController::Start() { spawnedTime = engine::Time::time(); }

void MotorbikeController::Update() {
  if (engine::Time::time() > spawnedTime + despawnTime) {
    gameObject().SetActive(false);
    return;
  }
  CharacterController2D& mover = *myCharacterController;
  SteerTowards(mover, speed, mover.DefaultParameters.SpeedAccelerationOnGround,
               engine::Time::deltaTime());
}

}  // namespace game

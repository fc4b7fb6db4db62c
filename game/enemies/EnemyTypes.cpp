#include "game/enemies/EnemyTypes.h"

#include "engine/core/data/Registry.h"
#include "game/enemies/BouncerController.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HelicopterColliderController.h"
#include "game/enemies/HelicopterController.h"
#include "game/enemies/KameAttack.h"
#include "game/enemies/MotorbikeController.h"
#include "game/enemies/ParticleEffect.h"
#include "game/enemies/TruckController.h"
#include "game/enemies/TruckRoof.h"

namespace game {

void RegisterEnemyTypes(engine::Registry& registry) {
  registry.Enum("BouncerState", kBouncerStateNames);
  registry.Enum("HelicopterState", kHelicopterStateNames);
  registry.Enum("TruckStates", kTruckStatesNames);
  BouncerController::Register(registry);
  HelicopterController::Register(registry);
  registry.Component<HelicopterColliderController>("HelicopterColliderController")
      .Field("helicopterController", &HelicopterColliderController::helicopterController);
  TruckController::Register(registry);
  registry.Component<TruckRoof>("TruckRoof");
  MotorbikeController::Register(registry);
  EnemyGroup::Register(registry);
  EnemySpawner::Register(registry);
  KameAttack::Register(registry);
  ParticleEffect::Register(registry);
}

}  // namespace game

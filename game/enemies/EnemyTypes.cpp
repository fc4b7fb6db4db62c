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
  registry.Enum<BouncerState>("BouncerState", {{"Idle", BouncerState::Idle},
                                               {"Running", BouncerState::Running},
                                               {"Tackling", BouncerState::Tackling},
                                               {"Dying", BouncerState::Dying}});
  registry.Enum<HelicopterState>("HelicopterState", {{"Showing", HelicopterState::Showing},
                                                     {"Attacking", HelicopterState::Attacking},
                                                     {"Dying", HelicopterState::Dying}});
  registry.Enum<TruckStates>("TruckStates", {{"Idle", TruckStates::Idle},
                                             {"Moving", TruckStates::Moving},
                                             {"Crashed", TruckStates::Crashed}});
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

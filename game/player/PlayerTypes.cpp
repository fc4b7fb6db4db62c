#include "game/player/PlayerTypes.h"

#include "engine/core/data/Registry.h"
#include "game/player/AnimationEventHandler.h"
#include "game/player/AttackButtonController.h"
#include "game/player/HealthBarController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInputState.h"
#include "game/player/PlayerState.h"

namespace game {

void RegisterPlayerTypes(engine::Registry& registry) {
  registry.Enum("PlayerState", kPlayerStateNames);
  PlayerInputState::Register(registry);
  PlayerController::Register(registry);
  AnimationEventHandler::Register(registry);
  AttackButtonController::Register(registry);
  HealthBarController::Register(registry);
}

}  // namespace game

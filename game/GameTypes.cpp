#include "game/GameTypes.h"

#include "engine/core/data/Registry.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/enemies/EnemyTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/motion/MotionTypes.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTypes.h"
#include "game/pooling/PoolManager.h"
#include "game/services/audio/AudioController.h"
#include "game/services/overlay/ScreenEffectsManager.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManager.h"
#include "game/services/save/SaveManagerConfig.h"
#include "game/services/text/Colors.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

namespace game {
namespace {

template <class E, std::size_t N>
void RegisterEnum(engine::Registry& registry, std::string name,
                  const std::array<std::pair<E, std::string_view>, N>& members) {
  std::vector<std::pair<std::string, E>> values;
  for (const auto& [value, member] : members) values.emplace_back(std::string(member), value);
  registry.Enum<E>(std::move(name), std::move(values));
}

}  // namespace

void RegisterGameTypes() {
  auto& registry = engine::Registry::Get();
  registry.Enum<GameState>("GameState", {{"Waiting", GameState::Waiting},
                                         {"Playing", GameState::Playing},
                                         {"Pause", GameState::Pause},
                                         {"GameOver", GameState::GameOver}});
  RegisterEnum(registry, "SaveKeys", kSaveKeyNames);
  RegisterEnum(registry, "Colors", kColorNames);
  SaveManagerConfig::Register(registry);
  SaveManager::Register(registry);
  GameManager::Register(registry);
  PoolManager::Register(registry);
  RegisterAudioControllerTypes();
  ScreenEffectsManager::Register();
  RegisterWorldTypes();
  RegisterMotionTypes();
  RegisterPlayerTypes(registry);
  RegisterEnemyTypes(registry);
  RegisterUiTypes(registry);
  RegisterFrontendTypes(registry);
  // The game flow sits below the player, so it hears the death through this.
  GameManager::SetPlayerDeathEvent(&PlayerController::OnPlayerDeath);
}

}  // namespace game

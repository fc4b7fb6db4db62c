/*
 * Registers the play states and the game manager under string names, through which data can set
 * its fields and name its operations.
 */
#include "game/core/CoreTypes.h"

#include "engine/core/data/Registry.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"

namespace game {

void RegisterCoreTypes(engine::Registry& r) {
  r.Enum("GameState", kGameStateNames);
  // These fields are private, so this compiles only while GameManager befriends this function; a
  // timePerScore of 0 becomes 1 in Awake, not here.
  r.Component<GameManager>("GameManager")
      .Field("game_scene_name", &GameManager::game_scene_name)
      .Field("main_menu_scene_name", &GameManager::main_menu_scene_name)
      .Field("timePerScore", &GameManager::timePerScore)
      .Field("fadeAnimationTime", &GameManager::fadeAnimationTime)
      .Operation("RetryGame", &GameManager::RetryGame)
      .Operation("GoMainMenu", &GameManager::GoMainMenu)
      .Operation("ShowGameOverPopup", &GameManager::ShowGameOverPopup)
      .Operation("HandlePlayerDeath", &GameManager::HandlePlayerDeath);
}

}  // namespace game

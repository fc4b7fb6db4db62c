/*
 * Acts only on the pausing notification and only while an existing game manager reports Playing,
 * so an already paused game isn't asked again.
 */
#include "game/ui/PauseOnFocusLoss.h"

#include "game/core/GameManager.h"
#include "game/ui/MenuController.h"

namespace game {

void PauseOnFocusLoss::OnApplicationPause(bool paused) {
  if (!paused) return;
  const engine::Ref<GameManager> manager = GameManager::ExistingInstance();
  if (!manager || manager->gameState != GameState::Playing) return;
  MenuController::Instance()->ShowWindow(WindowID::PausePopup, WindowTransitionType::Default);
}

}  // namespace game

/*
 * Forwards a window's pause and resume to an existing game manager, skipping the resume while the
 * menu controller still counts an open window.
 */
#include "game/ui/WindowPause.h"

#include "game/core/GameManager.h"
#include "game/ui/MenuController.h"

namespace game::WindowPause {

void Begin() {
  if (const engine::Ref<GameManager> manager = GameManager::ExistingInstance())
    manager->PauseForWindow();
}

void EndIfNoWindowLeft() {
  if (MenuController::Instance()->WindowShowingCount() != 0) return;
  if (const engine::Ref<GameManager> manager = GameManager::ExistingInstance())
    manager->ResumeAfterWindows();
}

}  // namespace game::WindowPause

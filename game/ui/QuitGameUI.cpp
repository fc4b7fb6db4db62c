/*
 * Begins the shared window pause when the confirmation starts to show, asks for its end once a
 * hide finishes, and turns the answers into an application quit or a step back in the window
 * stack.
 */
#include "game/ui/QuitGameUI.h"

#include "engine/core/Application.h"
#include "game/ui/MenuController.h"
#include "game/ui/WindowPause.h"

namespace game {

void QuitGameUI::Start() {
  subscriptions_.push_back(OnStartShowAnimation.Subscribe([this] { HandleStartShowAnimation(); }));
  subscriptions_.push_back(
      OnFinishHideAnimation.Subscribe([this] { HandleFinishHideAnimation(); }));
}

void QuitGameUI::HandleStartShowAnimation() { WindowPause::Begin(); }

void QuitGameUI::HandleFinishHideAnimation() { WindowPause::EndIfNoWindowLeft(); }

void QuitGameUI::OnClickYesButton() { engine::Application::Quit(); }

void QuitGameUI::OnClickNoButton() { MenuController::Instance()->GoBack(); }

}  // namespace game

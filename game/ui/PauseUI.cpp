/*
 * Ties the pause window's events to the game's pause and to the two audio switches. Start
 * subscribes to the base window's events; from then on a starting show begins the pause and
 * reloads both switches, and a finished hide asks for the resume. A click flips a switch through
 * its setter, which keeps the flag, sets the volume and saves, and then recolours the buttons.
 */
#include "game/ui/PauseUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/audio/AudioController.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/MenuController.h"
#include "game/ui/WindowPause.h"

namespace game {
namespace {

constexpr float kSwitchOnVolume = 0.8f;

float VolumeOf(bool on) { return on ? kSwitchOnVolume : 0; }

}  // namespace

void PauseUI::Start() {
  subscriptions_.push_back(OnStartShowAnimation.Subscribe([this] { HandleStartShowAnimation(); }));
  subscriptions_.push_back(
      OnFinishHideAnimation.Subscribe([this] { HandleFinishHideAnimation(); }));
}

void PauseUI::SetIsMusicOn(bool value) {
  _isMusicOn = value;
  if (const engine::Ref<AudioController> audio = AudioController::Instance())
    audio->SetMusicVolume(VolumeOf(value));
  else
    engine::Log::Warning("Pause window '{}': no audio controller to set the music volume",
                         gameObject().path());
  // Saved even when there is no audio controller, so the choice is kept and applied again at the
  // next show.
  SaveManager::Instance().Save<bool>(SaveKeys::MusicOn, value);
}

void PauseUI::SetIsFxOn(bool value) {
  _isFxOn = value;
  if (const engine::Ref<AudioController> audio = AudioController::Instance())
    audio->SetSoundVolume(VolumeOf(value));
  else
    engine::Log::Warning("Pause window '{}': no audio controller to set the sound volume",
                         gameObject().path());
  SaveManager::Instance().Save<bool>(SaveKeys::FxOn, value);
}

void PauseUI::OnClickMusicButton() {
  SetIsMusicOn(!IsMusicOn());
  UpdateUI();
}

void PauseUI::OnClickFxButton() {
  SetIsFxOn(!IsFxOn());
  UpdateUI();
}

void PauseUI::OnClickCreditsButton() {
  const engine::Ref<MenuController> menu = MenuController::Instance();
  // This window stays on the stack under the credits, so its own finished hide still finds a
  // window open and doesn't resume the game.
  menu->ShowSubWindow(menu->GetWindowByID(WindowID::CreditsPopup), WindowTransitionType::Default,
                      true);
}

void PauseUI::OnClickCloseButton() { MenuController::Instance()->GoBack(); }

// The setters don't recolour anything, so this has to follow them.
void PauseUI::UpdateUI() {
  musicButtonImage->color = IsMusicOn() ? enabledButtonColor : disabledButtonColor;
  fxButtonImage->color = IsFxOn() ? enabledButtonColor : disabledButtonColor;
}

void PauseUI::HandleStartShowAnimation() {
  WindowPause::Begin();
  // Loading goes through the setters, so each show also writes the loaded values back to the save
  // store.
  SetIsMusicOn(SaveManager::Instance().Load<bool>(SaveKeys::MusicOn, true));
  SetIsFxOn(SaveManager::Instance().Load<bool>(SaveKeys::FxOn, true));
  UpdateUI();
}

void PauseUI::HandleFinishHideAnimation() { WindowPause::EndIfNoWindowLeft(); }

}  // namespace game

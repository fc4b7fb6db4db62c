/*
 * Two flags join the start controls, the animation and the scene load. LoadGame waits for
 * startedLoading, then lets SwitchToScene poll finishedLoadingAnimation until the animation has
 * called back. The two start controls differ only in what they tell DailyStreet; BeginLoading does
 * the rest for both.
 */
#include "game/frontend/MainMenuController.h"

#include "engine/audio/MusicTransition.h"
#include "game/core/DailyStreet.h"
#include "game/frontend/SceneSwitch.h"
#include "game/services/audio/AudioController.h"
#include "game/services/overlay/ScreenEffectsManager.h"

namespace game {
namespace {

constexpr float kOverlayDelay = 0.3f;  // seconds before the overlay changes
constexpr float kFadeInDuration = 1;   // seconds of game time

}  // namespace

void MainMenuController::Awake() {
  AudioController::Create();
  // A missing overlay or audio object was logged when it failed to be made; the menu goes on.
  if (const engine::Ref<ScreenEffectsManager> overlay = ScreenEffectsManager::Instance())
    overlay->OverlayFadeTo(0, kFadeInDuration, false, {}, kOverlayDelay);
}

void MainMenuController::Start() { StartCoroutine(LoadGame()); }

engine::Routine MainMenuController::LoadGame() {
  while (!startedLoading) co_await engine::NextFrame();
  // The lambda reads the flag through this object on each poll, so it sees the change made later
  // by OnFinishLoadingAnimation.
  co_await SwitchToScene(world(), gameScene, [this] { return finishedLoadingAnimation; });
}

void MainMenuController::StartLoadingGame() {
  if (startedLoading) return;
  DailyStreet::Clear();
  BeginLoading();
}

void MainMenuController::StartDailyGame() {
  // Tested before DailyStreet is touched, so a late press on the other control cannot change the
  // street already chosen.
  if (startedLoading) return;
  // Set before BeginLoading raises the flag, so the choice stands before the game scene starts to
  // load.
  DailyStreet::Play(LocalToday());
  BeginLoading();
}

void MainMenuController::BeginLoading() {
  if (const engine::Ref<AudioController> audio = AudioController::Instance())
    audio->PlayOneShotSoundEffect("select");
  myAnimator->SetTrigger("loading");
  startedLoading = true;
}

void MainMenuController::PlayBackgroundMusic() {
  if (const engine::Ref<AudioController> audio = AudioController::Instance())
    audio->ChangeMusic("Zandrel8bit", engine::MusicTransition::LinearFade, 0.5f);
}

void MainMenuController::OnFinishLoadingAnimation() {
  finishedLoadingAnimation = true;
  if (const engine::Ref<ScreenEffectsManager> overlay = ScreenEffectsManager::Instance())
    overlay->OverlayColorTo(OverlayColor, 0, false, {}, kOverlayDelay);
}

}  // namespace game

#include "game/frontend/SplashscreenController.h"

#include "game/frontend/SceneSwitch.h"
#include "game/services/audio/AudioController.h"

namespace game {

void SplashscreenController::Awake() { AudioController::Create(); }

void SplashscreenController::Start() { StartCoroutine(LoadMainMenu()); }

engine::Routine SplashscreenController::LoadMainMenu() {
  co_await SwitchToScene(world(), mainMenuScene, [this] { return finishedSplashAnimation; });
}

void SplashscreenController::PlayTavraSound() {
  // Without the audio object (its failure was logged when it was made) the logo plays silent.
  if (const engine::Ref<AudioController> audio = AudioController::Instance())
    audio->PlayOneShotSoundEffect("logo_tavra");
}

void SplashscreenController::PlayBriskoSound() {
  if (const engine::Ref<AudioController> audio = AudioController::Instance())
    audio->PlayOneShotSoundEffect("VADIVARAZA");
}

}  // namespace game

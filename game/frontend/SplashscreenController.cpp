#include "game/frontend/SplashscreenController.h"

#include "engine/core/data/Registry.h"
#include "game/frontend/SceneSwitch.h"
#include "game/services/audio/AudioController.h"

namespace game {

void SplashscreenController::Register(engine::Registry& registry) {
  registry.Component<SplashscreenController>("SplashscreenController")
      .Field("mainMenuScene", &SplashscreenController::mainMenuScene)
      .Operation("OnFinishSplashAnimation", &SplashscreenController::OnFinishSplashAnimation)
      .Operation("PlayTavraSound", &SplashscreenController::PlayTavraSound)
      .Operation("PlayBriskoSound", &SplashscreenController::PlayBriskoSound);
}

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

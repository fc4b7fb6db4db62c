/*
 * Passes the game's sound calls on to the engine's audio manager, looking clips up by name on the
 * way. A controller is registered by Create or by its own Awake, and Start then fetches the
 * manager and applies the saved switches as volumes. The calls obtain the manager through Manager
 * and test the result, so before Start they log a warning and do nothing, or return false or null.
 */
#include "game/services/audio/AudioController.h"

#include "engine/audio/AudioFacility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"
#include "game/services/ServiceFromResource.h"
#include "game/services/audio/MusicController.h"
#include "game/services/save/SaveManager.h"

namespace game {

void AudioController::Create() {
  if (_instance) return;
  if (auto controller = InstantiateService<AudioController>("AudioManager")) {
    _instance = controller;
    controller->Initialized = true;
    controller->world().DontDestroyOnLoad(controller->gameObject());
  }
}

void AudioController::Awake() {
  if (Initialized) return;
  // A second audio object (the game scene's own, reached from the menus) is destroyed by its
  // facility; the first one stays the registered controller, so the music goes on.
  if (_instance && _instance.get() != this) return;
  _instance = this;
  Initialized = true;
  world().DontDestroyOnLoad(gameObject());
}

void AudioController::Start() {
  musicController = gameObject().GetComponent<MusicController>();
  engine::AudioFacility* facility = engine::AudioFacility::Instance();
  audioManager = facility ? &facility->manager() : nullptr;
  if (!audioManager)
    engine::Log::Error("AudioController: there is no audio facility on the audio object");
  // The volumes come after `audioManager` is set, since both setters go through Manager and would
  // otherwise just warn. A loaded true becomes 0.8 and a loaded false becomes 0.
  const bool musicOn = SaveManager::Instance().Load<bool>(SaveKeys::MusicOn, true);
  const bool fxOn = SaveManager::Instance().Load<bool>(SaveKeys::FxOn, true);
  SetMusicVolume(musicOn ? 0.8f : 0.0f);
  SetSoundVolume(fxOn ? 0.8f : 0.0f);
}

engine::AudioManager* AudioController::Manager(const char* call) const {
  if (!audioManager)
    engine::Log::Warning("AudioController.{} before the controller's first frame: nothing plays",
                         call);
  return audioManager;
}

void AudioController::SetMusicVolume(float value) {
  if (auto* m = Manager("SetMusicVolume")) m->SetMusicVolume(value);
}
void AudioController::SetSoundVolume(float value) {
  if (auto* m = Manager("SetSoundVolume")) m->SetEffectsVolume(value);
}
// Switches the manager's own music flag; the volume, which Start uses for the saved choice, is a
// separate call.
void AudioController::ToggleMusic(bool value) {
  if (auto* m = Manager("ToggleMusic")) m->SetMusicOn(value);
}
void AudioController::ToggleSound(bool value) {
  if (auto* m = Manager("ToggleSound")) m->SetEffectsOn(value);
}
void AudioController::ToggleMaster(bool value) {
  ToggleMusic(value);
  ToggleSound(value);
}
// False can mean switched off or not yet started; the warning in the log tells the two apart.
bool AudioController::IsMusicOn() const {
  auto* m = Manager("IsMusicOn");
  return m && m->IsMusicOn();
}
bool AudioController::IsSoundOn() const {
  auto* m = Manager("IsSoundOn");
  return m && m->IsEffectsOn();
}

const engine::AudioClip* AudioController::GetAudioClipByName(const std::string& clipName) const {
  auto* m = Manager("GetAudioClipByName");
  return m ? m->GetAudioClipByName(clipName) : nullptr;
}

void AudioController::ChangeMusic(const std::string& musicName,
                                  engine::MusicTransition transitionType,
                                  float transitionDuration) {
  auto* m = Manager("ChangeMusic");
  if (!m) return;
  m->PlayMusic(m->GetAudioClipByName(musicName), transitionType, transitionDuration);
}

void AudioController::StopMusic() {
  if (auto* m = Manager("StopMusic")) m->StopMusic();
}

void AudioController::PlayOneShotSoundEffect(const std::string& clipName,
                                             std::function<void()> callbackFunction) {
  auto* m = Manager("PlayOneShotSoundEffect");
  // The empty name is the jump's deliberate silence, not a missing clip: nothing to warn about.
  if (!m || clipName.empty()) return;
  // The callback goes to the manager with the clip. An early return above drops it uncalled, so a
  // caller must not wait for it after an empty name or before the first frame.
  m->PlayEffect(m->GetAudioClipByName(clipName), m->EffectsVolume(), std::move(callbackFunction));
}

void AudioController::PlayRepeatSoundEffect(const std::string& clipName, int timesToRepeat) {
  auto* m = Manager("PlayRepeatSoundEffect");
  if (!m) return;
  m->PlayRepeatedEffect(m->GetAudioClipByName(clipName), m->EffectsVolume(), timesToRepeat, true);
}

void AudioController::PlayLoopSoundEffect(const std::string& clipName, float loopDuration) {
  auto* m = Manager("PlayLoopSoundEffect");
  if (!m) return;
  const engine::EffectId loop =
      m->PlayRepeatedEffect(m->GetAudioClipByName(clipName), m->EffectsVolume(), -1, false);
  // Remembers the newest loop for StopLoopingSoundEffect. Say loop A starts at 0 s for 3 s and
  // loop B at 1 s for 1 s: a stop at 1.5 s reaches B, while A runs until its own timer at 3 s.
  loopSource = loop;
  // Stops this loop, not the latest one: loops started meanwhile keep their own time.
  Invoke(
      [this, loop] {
        if (auto* m = Manager("StopLoopingSoundEffect")) m->StopEffect(loop);
      },
      loopDuration);
}

void AudioController::StopLoopingSoundEffect() {
  // The id is not cleared afterwards, so a second call hands the same one over again; before the
  // first loop it is kNoEffect.
  if (auto* m = Manager("StopLoopingSoundEffect")) m->StopEffect(loopSource);
}

void AudioController::StopAllSFX() {
  if (auto* m = Manager("StopAllSFX")) m->StopAllEffects();
}

void AudioController::ChangeMusicSnapShot(MusicKeys::MusicID musicID) {
  if (musicController)
    musicController->PlayMusicSnapShot(musicID);
  else
    Manager("ChangeMusicSnapShot");  // before the first frame: the same warning
}

}  // namespace game

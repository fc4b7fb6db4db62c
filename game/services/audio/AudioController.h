// The game's one entry point for sound: effects and music by clip name, and the two volumes the
// pause window sets. A thin facade over the engine's audio facility, living with it and a
// MusicController on the object made from the "AudioManager" resource, which survives scene loads.
// The switches of the game are volumes: on is 0.8, off is 0.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/EffectPlayer.h"
#include "engine/audio/MusicTransition.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/audio/MusicKeys.h"

namespace game {

class MusicController;

class AudioController : public engine::Behaviour {
 public:
  bool Initialized = false;

  // Makes the audio object from the "AudioManager" resource unless a controller is registered.
  // If the resource cannot make one, the cause is logged once and later calls do nothing.
  static void Create();
  // The registered controller; reads as null (and throws the missing-reference error when used)
  // while there is none. Reading never creates one.
  static engine::Ref<AudioController> Instance() { return _instance; }
  static void SetInstance(AudioController* controller) { _instance = controller; }

  void SetMusicVolume(float value);
  void SetSoundVolume(float value);
  void ToggleMusic(bool value);
  void ToggleSound(bool value);
  void ToggleMaster(bool value);
  bool IsMusicOn() const;
  bool IsSoundOn() const;
  void ChangeMusic(const std::string& musicName,
                   engine::MusicTransition transitionType = engine::MusicTransition::LinearFade,
                   float transitionDuration = 0.5f);
  void StopMusic();
  void PlayOneShotSoundEffect(const std::string& clipName,
                              std::function<void()> callbackFunction = {});
  void PlayRepeatSoundEffect(const std::string& clipName, int timesToRepeat);
  // Loops the clip and stops that loop `loopDuration` seconds of game time later.
  void PlayLoopSoundEffect(const std::string& clipName, float loopDuration = 1.0f);
  // Stops the latest loop at once.
  void StopLoopingSoundEffect();
  void StopAllSFX();
  void ChangeMusicSnapShot(MusicKeys::MusicID musicID);
  const engine::AudioClip* GetAudioClipByName(const std::string& clipName) const;

  void Awake() override;
  void Start() override;

 private:
  // The facility's manager, or null (with a warning naming the call) before the first frame.
  engine::AudioManager* Manager(const char* call) const;

  inline static engine::Ref<AudioController> _instance;
  engine::AudioManager* audioManager = nullptr;
  engine::EffectId loopSource = engine::kNoEffect;
  engine::Ref<MusicController> musicController;
};

}  // namespace game

/*
 * Keeps the volumes and switches of music and effects and hands playback to a music player and an
 * effect player that share one device. Each setter stores its value, then pushes volume and switch
 * down as a single level. Settings are read from the preferences in the constructor and go back in
 * the destructor; changes in between live only in memory. The playlist owns the clips, and callers
 * get plain pointers to them.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <exception>

#include "engine/audio/detail/AudioClip.h"
#include "engine/audio/detail/AudioUnits.h"
#include "engine/audio/detail/MusicPlayer.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace engine {

AudioManager::AudioManager(Preferences& preferences, AudioDevice& device)
    : preferences_(preferences),
      device_(device),
      music_(std::make_unique<MusicPlayer>(device)),
      effects_(device) {
  musicVolume_ = ClampVolume(preferences_.GetFloat(kMusicVolumeKey, 1));
  effectsVolume_ = ClampVolume(preferences_.GetFloat(kEffectsVolumeKey, 1));
  musicOn_ = preferences_.GetInt(kMusicOnKey, 1) != 0;
  effectsOn_ = preferences_.GetInt(kEffectsOnKey, 1) != 0;
  // The players were built from the device alone, so the stored settings reach them only through
  // these two calls.
  ApplyMusicLevel();
  ApplyEffectsLevel();
}

AudioManager::~AudioManager() {
  // The volume itself is stored, not the level, so music muted at 0.8 comes back at 0.8 once it is
  // switched on in a later run.
  preferences_.SetFloat(kMusicVolumeKey, musicVolume_);
  preferences_.SetFloat(kEffectsVolumeKey, effectsVolume_);
  preferences_.SetInt(kMusicOnKey, musicOn_ ? 1 : 0);
  preferences_.SetInt(kEffectsOnKey, effectsOn_ ? 1 : 0);
  // An exception leaving a destructor would terminate the program, so a failed save is only
  // logged.
  try {
    preferences_.Save();
  } catch (const std::exception& e) {
    Log::Error("audio volumes not saved to '{}': {}", preferences_.file().string(), e.what());
  }
}

const AudioClip* AudioManager::AddClip(std::string name, const std::filesystem::path& file) {
  std::unique_ptr<AudioClip> clip;
  try {
    clip = AudioClip::Load(std::move(name), file, device_);
  } catch (const std::exception& e) {
    Log::Error("{}", e.what());
    return nullptr;
  }
  // This search runs before the clip is added, or it would find itself. A repeated name is still
  // added, but only the returned pointer reaches that clip.
  if (std::find_if(playlist_.begin(), playlist_.end(),
                   [&](const auto& c) { return c->Name() == clip->Name(); }) != playlist_.end())
    Log::Warning("audio clip '{}' from '{}' repeats a name of the playlist; lookups find the first",
                 clip->Name(), file.string());
  playlist_.push_back(std::move(clip));
  // The playlist holds pointers, so this address stays valid when the vector grows.
  return playlist_.back().get();
}

void AudioManager::PlayMusic(const AudioClip* clip, MusicTransition transition, float duration) {
  music_->Play(clip, transition, duration);
}
void AudioManager::StopMusic() { music_->Stop(); }
const AudioClip* AudioManager::CurrentMusic() const { return music_->Current(); }
bool AudioManager::IsMusicTransitioning() const { return music_->IsTransitioning(); }
float AudioManager::MusicVolumeOf(const AudioClip* clip) const { return music_->VolumeOf(clip); }
double AudioManager::MusicPosition() const { return music_->Position(); }

const AudioClip* AudioManager::GetAudioClipByName(std::string_view name) const {
  for (const auto& clip : playlist_)
    if (clip->Name() == name) return clip.get();
  Log::Warning("audio clip '{}' is not in the playlist", name);
  return nullptr;
}

void AudioManager::SetMusicVolume(float volume) {
  musicVolume_ = ClampVolume(volume);
  ApplyMusicLevel();
}

void AudioManager::SetEffectsVolume(float volume) {
  effectsVolume_ = ClampVolume(volume);
  ApplyEffectsLevel();
}

void AudioManager::SetMusicOn(bool on) {
  musicOn_ = on;
  ApplyMusicLevel();
}

void AudioManager::SetEffectsOn(bool on) {
  effectsOn_ = on;
  ApplyEffectsLevel();
}

EffectId AudioManager::PlayEffect(const AudioClip* clip, float volume,
                                  std::function<void()> onComplete) {
  return PlayRepeatedEffect(clip, volume, 0, false, std::move(onComplete));
}

EffectId AudioManager::PlayRepeatedEffect(const AudioClip* clip, float volume, int repeats,
                                          bool singleInstance, std::function<void()> onComplete) {
  // The effect player takes a reference, so null must stop here; `onComplete` is then dropped
  // without being called.
  if (!clip) return kNoEffect;
  return effects_.Play(*clip, volume, repeats, singleInstance, std::move(onComplete));
}

void AudioManager::Update(float gameDeltaTime) {
  music_->Update(gameDeltaTime);
  effects_.Update(gameDeltaTime);
}

void AudioManager::ApplyMusicLevel() { music_->SetLevel(MusicLevel()); }
void AudioManager::ApplyEffectsLevel() { effects_.SetScale(EffectsLevel()); }

}  // namespace engine

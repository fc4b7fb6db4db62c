// The audio facility the game talks to: a playlist of named clips, looping background music with
// transitions, sound effects with completion callbacks, and the music and effects volumes with
// their on/off switches.
//
// Everything is decided on game time in Update(gameDeltaTime), called once per frame by the frame
// loop, so a headless run hears the same volumes at the same frames every time; the device only
// renders what was decided. A closed device (no sound output) changes nothing here but the sound.
//
// Rendered levels: music = music volume x switch (x its transition's share, see MusicPlayer);
// an effect = its own level x effects volume x switch, so an effect played at the effects volume
// 0.8 sounds at 0.64. Volumes are clamped to 0..1.
//
// Preferences: "BGMVol" and "SFXVol" (floats) and "BGMMute" and "SFXMute" (1 when the music or the
// effects are switched on, 0 when muted) are read when the manager is created and written (and
// saved) when it is destroyed. Depends on engine/storage. Main thread only; the manager must not
// outlive its device or its preferences.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/EffectPlayer.h"
#include "engine/audio/MusicTransition.h"

namespace engine {

class AudioClip;
class AudioDevice;
class MusicPlayer;
class Preferences;

class AudioManager {
 public:
  static constexpr const char* kMusicVolumeKey = "BGMVol";
  static constexpr const char* kEffectsVolumeKey = "SFXVol";
  static constexpr const char* kMusicOnKey = "BGMMute";
  static constexpr const char* kEffectsOnKey = "SFXMute";

  AudioManager(Preferences& preferences, AudioDevice& device);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Playlist. A file that cannot be loaded logs an error naming the clip and the file and returns
  // null; the playlist is unchanged. Names may repeat; lookups find the first.
  const AudioClip* AddClip(std::string name, const std::filesystem::path& file);
  // The first clip whose name equals `name` exactly (case included); null with a warning naming
  // it when there is none.
  const AudioClip* GetAudioClipByName(std::string_view name) const;

  void SetMusicVolume(float volume);
  float MusicVolume() const { return musicVolume_; }
  void SetEffectsVolume(float volume);
  float EffectsVolume() const { return effectsVolume_; }
  void SetMusicOn(bool on);
  bool IsMusicOn() const { return musicOn_; }
  void SetEffectsOn(bool on);
  bool IsEffectsOn() const { return effectsOn_; }
  // What the switches leave of the volumes: the volume when on, 0 when off.
  float MusicLevel() const { return musicOn_ ? musicVolume_ : 0; }
  float EffectsLevel() const { return effectsOn_ ? effectsVolume_ : 0; }

  // Background music; a null clip does nothing. See MusicPlayer for the transitions.
  void PlayMusic(const AudioClip* clip, MusicTransition transition, float duration);
  void StopMusic();
  const AudioClip* CurrentMusic() const;
  bool IsMusicTransitioning() const;
  float MusicVolumeOf(const AudioClip* clip) const;
  double MusicPosition() const;

  // Effects; a null clip plays nothing and returns kNoEffect. `volume` is the effect's own level.
  EffectId PlayEffect(const AudioClip* clip, float volume, std::function<void()> onComplete = {});
  // See EffectPlayer::Play for `repeats` and `singleInstance`.
  EffectId PlayRepeatedEffect(const AudioClip* clip, float volume, int repeats, bool singleInstance,
                              std::function<void()> onComplete = {});
  void StopEffect(EffectId id) { effects_.Stop(id); }
  void StopAllEffects() { effects_.StopAll(); }
  bool IsEffectPlaying(EffectId id) const { return effects_.IsPlaying(id); }
  float EffectVolumeOf(EffectId id) const { return effects_.VolumeOf(id); }

  // Advances transitions and effects; completion callbacks run from here.
  void Update(float gameDeltaTime);

 private:
  void ApplyMusicLevel();
  void ApplyEffectsLevel();

  Preferences& preferences_;
  AudioDevice& device_;
  std::vector<std::unique_ptr<AudioClip>> playlist_;
  std::unique_ptr<MusicPlayer> music_;
  EffectPlayer effects_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  bool musicOn_ = true;
  bool effectsOn_ = true;
};

}  // namespace engine

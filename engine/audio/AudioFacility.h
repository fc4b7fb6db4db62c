// The audio facility as a component: the one manager of music and effects of the application,
// with its playlist and mixer set by the designers on the template that carries it. The first one
// created registers itself; a later one destroys its own object. Its logic steps on game time in
// its per-frame hook. Clip files are relative to assets/audio/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioDevice;

struct PlaylistEntry {
  std::string Name;
  std::string File;
};

struct MixerGroupVolume {
  std::string Group;
  float Volume = 1;
};

struct MixerSnapshotData {
  std::string Name;
  std::vector<MixerGroupVolume> Volumes;
};

// The process's sound output, opened on first use (SDL's dummy driver when headless).
AudioDevice& SharedAudioDevice();

class AudioFacility : public Behaviour {
 public:
  std::vector<PlaylistEntry> Playlist;
  std::vector<MixerGroupVolume> MixerGroups;
  std::vector<MixerSnapshotData> Snapshots;

  // The registered facility, or null.
  static AudioFacility* Instance();

  AudioManager& manager();  // throws MissingReferenceError before this facility's creation hook
  AudioMixer& mixer() { return mixer_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<AudioManager> manager_;
  AudioMixer mixer_;
  bool registered_ = false;
};

}  // namespace engine

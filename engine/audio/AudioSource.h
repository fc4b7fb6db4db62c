// A looping or one-shot sound on an object, played through a mixer group of the facility: its
// level is its own volume times the group's volume, followed every frame (snapshots move groups).
// An effect source also follows the manager's effects level, so the sound switch silences it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
 public:
  std::string Clip;        // a clip name of the facility's playlist
  std::string MixerGroup;  // empty: full volume
  float Volume = 1;
  bool Loop = false;
  bool PlayOnEnable = true;
  bool Effect = false;  // true: scaled by the effects volume and its switch

  void Play();
  void Stop();
  bool isPlaying() const { return voice_ >= 0; }
  float EffectiveVolume() const;

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  int voice_ = -1;
};

}  // namespace engine

// The mixer-based way of playing music: one looping source per configured track, switched with
// mixer snapshots. Its sources are made on its first frame; nothing in the game switches them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/services/audio/MusicKeys.h"

namespace game {

struct MusicTrack {
  MusicKeys::MusicID trackID = MusicKeys::MusicID::Music1;
  std::string audioClip;   // a clip name of the audio facility's playlist
  std::string mixerGroup;  // the mixer group the track plays through
  std::string snapShot;    // the snapshot that makes this track the audible one
};

class MusicController : public engine::Behaviour {
 public:
  float transitionTime = 0.5f;  // seconds
  std::vector<MusicTrack> musicTracks;

  void PlayMusicSnapShot(MusicKeys::MusicID musicID);
  void CreateAudioSourceObjects();

  void Start() override;
};

}  // namespace game

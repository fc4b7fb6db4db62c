/*
 * Plays music as parallel looping sources and chooses among them with mixer snapshots. Start makes
 * one child source per track; PlayMusicSnapShot leaves those sources alone and only asks the mixer
 * to move to the track's snapshot over transitionTime.
 */
#include "game/services/audio/MusicController.h"

#include <string>

#include "engine/audio/AudioFacility.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

const char* MusicKeys::NameOf(MusicID id) {
  // Returning data() as a C string works because the table's views cover whole string literals,
  // which end in a null. A value outside the table, such as 2, yields "Music".
  for (const auto& [member, name] : kMusicIDNames)
    if (member == id) return name.data();
  return "Music";
}

void MusicController::Start() { CreateAudioSourceObjects(); }

void MusicController::CreateAudioSourceObjects() {
  for (const MusicTrack& track : musicTracks) {
    engine::GameObject& child = world().CreateGameObject(
        std::string(MusicKeys::NameOf(track.trackID)) + "AudioSource", &transform());
    child.SetActive(false);  // set the source up before it starts playing
    auto& source = child.AddComponent<engine::AudioSource>();
    source.Clip = track.audioClip;
    source.MixerGroup = track.mixerGroup;
    source.Loop = true;
    source.PlayOnEnable = true;
    child.SetActive(true);
  }
}

void MusicController::PlayMusicSnapShot(MusicKeys::MusicID musicID) {
  for (const MusicTrack& track : musicTracks) {
    // The first track with the identifier wins; a later duplicate is never reached.
    if (track.trackID != musicID) continue;
    if (engine::AudioFacility* facility = engine::AudioFacility::Instance())
      facility->mixer().TransitionTo(track.snapShot, transitionTime);
    return;
  }
  engine::Log::Warning("MusicController: no track {} to switch to", MusicKeys::NameOf(musicID));
}

}  // namespace game

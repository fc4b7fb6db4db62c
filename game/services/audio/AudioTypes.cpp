/*
 * Describes the track identifiers, the track record and the two audio components to the registry,
 * which lets data fill the track list. The enum is registered with the same name table that
 * MusicKeys::NameOf searches, so a track has one name in data, logs and object names.
 */
#include "game/services/audio/AudioTypes.h"

#include "engine/core/data/Registry.h"
#include "game/services/audio/AudioController.h"
#include "game/services/audio/MusicController.h"
#include "game/services/audio/MusicKeys.h"

namespace game {

void RegisterAudioTypes(engine::Registry& r) {
  r.Enum("MusicKeys.MusicID", MusicKeys::kMusicIDNames);
  r.Record<MusicTrack>("MusicTrack")
      .Field("trackID", &MusicTrack::trackID)
      .Field("audioClip", &MusicTrack::audioClip)
      .Field("mixerGroup", &MusicTrack::mixerGroup)
      .Field("snapShot", &MusicTrack::snapShot);
  r.Component<MusicController>("MusicController")
      .Field("transitionTime", &MusicController::transitionTime)
      .Field("musicTracks", &MusicController::musicTracks);
  r.Component<AudioController>("AudioController")
      .Field("Initialized", &AudioController::Initialized);
}

}  // namespace game

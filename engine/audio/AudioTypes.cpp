/*
 * Binds registry names to the members of the audio records and components through member pointers.
 * The names are separate strings, so renaming a C++ member does not change the name that data
 * uses.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioFacility.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/data/Registry.h"

namespace engine {

void RegisterAudioTypes(Registry& r) {
  r.Record<PlaylistEntry>("PlaylistEntry")
      .Field("Name", &PlaylistEntry::Name)
      .Field("File", &PlaylistEntry::File);
  r.Record<MixerGroupVolume>("MixerGroupVolume")
      .Field("Group", &MixerGroupVolume::Group)
      .Field("Volume", &MixerGroupVolume::Volume);
  // The registered name is MixerSnapshot, not the name of the C++ struct.
  r.Record<MixerSnapshotData>("MixerSnapshot")
      .Field("Name", &MixerSnapshotData::Name)
      .Field("Volumes", &MixerSnapshotData::Volumes);
  r.Component<AudioFacility>("AudioFacility")
      .Field("Playlist", &AudioFacility::Playlist)
      .Field("MixerGroups", &AudioFacility::MixerGroups)
      .Field("Snapshots", &AudioFacility::Snapshots);
  // Play and Stop are registered as operations beside the fields; voice_ stays out, being runtime
  // state.
  r.Component<AudioSource>("AudioSource")
      .Field("Clip", &AudioSource::Clip)
      .Field("MixerGroup", &AudioSource::MixerGroup)
      .Field("Volume", &AudioSource::Volume)
      .Field("Loop", &AudioSource::Loop)
      .Field("PlayOnEnable", &AudioSource::PlayOnEnable)
      .Field("Effect", &AudioSource::Effect)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine

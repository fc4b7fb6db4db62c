/*
 * Plays one playlist clip on a voice borrowed from the shared device. voice_ is -1 while none is
 * held; Play takes one, Stop gives it back, and disabling the component stops it. LateUpdate
 * reapplies the level while a voice is held.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFacility.h"
#include "engine/audio/detail/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

float AudioSource::EffectiveVolume() const {
  AudioFacility* f = AudioFacility::Instance();
  if (!f) return Volume;
  float group = 1;
  if (!MixerGroup.empty())
    if (auto id = f->mixer().FindGroup(MixerGroup)) group = f->mixer().Volume(*id);
  const float effects = Effect ? f->manager().EffectsLevel() : 1;
  // Volume 0.5, group 0.5 and effects level 0.8 give 0.2.
  return Volume * group * effects;
}

void AudioSource::Play() {
  AudioFacility* f = AudioFacility::Instance();
  if (!f) {
    Log::Warning("Audio source on '{}' cannot play '{}': there is no audio facility",
                 gameObject().path(), Clip);
    return;
  }
  const AudioClip* clip = f->manager().GetAudioClipByName(Clip);  // warns when missing
  if (!clip) return;
  // Releases the voice already held, which would be lost when voice_ is overwritten.
  Stop();
  AudioDevice& device = SharedAudioDevice();
  voice_ = device.AcquireVoice();
  // Set before starting, because a reused voice keeps its last owner's level.
  device.SetVolume(voice_, EffectiveVolume());
  device.Start(voice_, clip->Chunk(), Loop ? -1 : 0);
}

void AudioSource::Stop() {
  if (voice_ < 0) return;
  SharedAudioDevice().ReleaseVoice(voice_);
  voice_ = -1;
}

void AudioSource::OnEnable() {
  if (PlayOnEnable) Play();
}

void AudioSource::LateUpdate() {
  if (voice_ >= 0) SharedAudioDevice().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

/*
 * Plays looping music by moving a share between 0 and 1 on each of two voices and rendering level
 * times share. Play starts a clip or sets up a transition, Update advances game time and steps it,
 * and Render then pushes the volumes to the device. front_ selects the voice that counts as
 * current, and a linear fade uses that one voice for both clips.
 */
#include "engine/audio/detail/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/AudioClip.h"
#include "engine/audio/detail/AudioUnits.h"
#include "engine/core/Log.h"

namespace engine {

MusicPlayer::MusicPlayer(AudioDevice& device) : device_(device) {
  for (Voice& voice : voices_) {
    voice.channel = device_.AcquireVoice();
    device_.SetVolume(voice.channel, 0);
  }
}

MusicPlayer::~MusicPlayer() {
  for (Voice& voice : voices_) device_.ReleaseVoice(voice.channel);
}

const AudioClip* MusicPlayer::Current() const {
  return transition_.pending ? transition_.pending : voices_[front_].clip;
}

void MusicPlayer::Play(const AudioClip* clip, MusicTransition transition, float duration) {
  if (!clip || clip == Current()) return;
  if (transition_.running) {
    Log::Warning("music change to '{}' ignored: the change to '{}' is still running", clip->Name(),
                 Current()->Name());
    return;
  }
  // The negated comparison also sends a NaN duration down this path, so StepTransition never
  // divides by zero or NaN.
  if (!Front().clip || transition == MusicTransition::Immediate || !(duration > 0)) {
    Silence(Back());
    Start(Front(), clip, 0, 1);
    return;
  }
  transition_ = Transition{true, transition, duration, 0, nullptr};
  if (transition == MusicTransition::LinearFade) {
    transition_.pending = clip;
  } else {
    // Swapping first makes the old music the Back voice, which StepTransition fades out, and lets
    // Current report the new clip at once.
    front_ = 1 - front_;
    Start(Front(), clip, 0, 0);
  }
}

void MusicPlayer::Stop() {
  for (Voice& voice : voices_) Silence(voice);
  // Also drops a pending clip, which would otherwise start later, and lets the next Play through.
  transition_ = Transition{};
}

void MusicPlayer::SetLevel(float level) {
  level_ = ClampVolume(level);
  Render();
}

void MusicPlayer::Update(double gameDeltaTime) {
  if (!(gameDeltaTime > 0)) return;
  // Played time advances before the step, because a clip started by StepTransition already gets
  // its part of this frame.
  for (Voice& voice : voices_)
    if (voice.clip) voice.played += gameDeltaTime;
  if (transition_.running) {
    transition_.elapsed += gameDeltaTime;
    StepTransition();
  }
  Render();
}

void MusicPlayer::StepTransition() {
  Transition& t = transition_;
  // Fifty steps of 0.02f sum to about 0.99999998, so without the slack a 1 second fade would end a
  // frame late.
  double reached = (t.elapsed + kAudioTimeSlack) / t.duration;  // in durations, for the ends
  float progress = static_cast<float>(t.elapsed / t.duration);
  if (t.kind == MusicTransition::LinearFade) {
    if (t.pending) {
      if (reached < 1) {
        Front().share = 1 - progress;
        return;
      }
      Silence(Front());
      // The time past the halfway point carries over: with duration 2 and elapsed 2.1 the new clip
      // counts 0.1 seconds played and gets share 0.05 below.
      Start(Front(), t.pending, t.elapsed - t.duration, 0);
      t.pending = nullptr;
    }
    Front().share = std::clamp(progress - 1, 0.0f, 1.0f);
    if (reached >= 2) {
      Front().share = 1;
      t.running = false;
    }
    return;
  }
  Front().share = std::min(progress, 1.0f);
  Back().share = 1 - Front().share;
  if (reached >= 1) {
    Front().share = 1;
    Silence(Back());
    t.running = false;
  }
}

void MusicPlayer::Start(Voice& voice, const AudioClip* clip, double played, float share) {
  voice.clip = clip;
  voice.played = played;
  voice.share = share;
  // The volume is set before the start so that the clip does not begin at the voice's previous
  // volume.
  device_.SetVolume(voice.channel, level_ * share);
  device_.Start(voice.channel, clip->Chunk(), -1);
}

void MusicPlayer::Silence(Voice& voice) {
  if (voice.clip) device_.Stop(voice.channel);
  voice.clip = nullptr;
  voice.share = 0;
}

void MusicPlayer::Render() {
  for (const Voice& voice : voices_)
    device_.SetVolume(voice.channel, voice.clip ? level_ * voice.share : 0);
}

float MusicPlayer::VolumeOf(const AudioClip* clip) const {
  for (const Voice& voice : voices_)
    if (clip && voice.clip == clip) return level_ * voice.share;
  return 0;
}

double MusicPlayer::Position() const {
  const Voice& voice = voices_[front_];
  // Played time keeps growing across loops, so 23 seconds into a 10 second clip gives position 3.
  return voice.clip ? std::fmod(voice.played, voice.clip->Length()) : 0;
}

}  // namespace engine

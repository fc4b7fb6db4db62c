/*
 * Plays overlapping effects on a fixed pool of voices and times their ends on game time. Play
 * records an effect and lends it an idle voice if there is one; without a voice it still runs its
 * full time and completes. Stop, StopAll and Update return voices through Release. Update collects
 * the callbacks of finished effects and runs them last, when effects_ is no longer being walked.
 */
#include "engine/audio/EffectPlayer.h"

#include <exception>
#include <limits>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/detail/AudioClip.h"
#include "engine/audio/detail/AudioUnits.h"
#include "engine/core/Log.h"

namespace engine {

EffectPlayer::EffectPlayer(AudioDevice& device) : device_(device) {
  idleVoices_.reserve(kVoices);
  for (int i = 0; i < kVoices; ++i) idleVoices_.push_back(device_.AcquireVoice());
  effects_.reserve(2 * kVoices);
  ended_.reserve(2 * kVoices);
}

EffectPlayer::~EffectPlayer() {
  // Returns lent voices to the idle list first, so the loop below releases the whole pool.
  StopAll();
  for (int voice : idleVoices_) device_.ReleaseVoice(voice);
}

EffectId EffectPlayer::Play(const AudioClip& clip, float level, int repeats, bool singleInstance,
                            std::function<void()> onComplete) {
  // A 0.5 s clip lasts 0.5 s with repeats 0, 1.5 s with 3, and without end when negative.
  double length = repeats < 0   ? std::numeric_limits<double>::infinity()
                  : repeats > 0 ? clip.Length() * repeats
                                : clip.Length();
  level = ClampVolume(level);
  if (singleInstance && repeats != 0) {
    for (Effect& effect : effects_) {
      if (effect.clip != &clip || !effect.repeating) continue;
      // Restarts the timing under the same id; the mixer's loop plays on and the earlier callback
      // is replaced without running.
      effect.elapsed = 0;
      effect.length = length;
      effect.level = level;
      effect.onComplete = std::move(onComplete);
      if (effect.voice >= 0) device_.SetVolume(effect.voice, level * scale_);
      return effect.id;
    }
  }
  Effect effect{NextId(), &clip, level, 0, length, -1, repeats != 0, std::move(onComplete)};
  if (!idleVoices_.empty()) {
    effect.voice = idleVoices_.back();
    idleVoices_.pop_back();
    device_.SetVolume(effect.voice, level * scale_);
    // Repeats loop without end on the mixer; game time decides when they stop.
    device_.Start(effect.voice, clip.Chunk(), repeats == 0 ? 0 : -1);
  } else if (!warnedFull_) {
    warnedFull_ = true;
    Log::Warning("all {} effect voices are busy: '{}' and later overflowing effects play silently",
                 kVoices, clip.Name());
  }
  effects_.push_back(std::move(effect));
  return effects_.back().id;
}

void EffectPlayer::Stop(EffectId id) {
  for (auto it = effects_.begin(); it != effects_.end(); ++it) {
    if (it->id != id) continue;
    // Stopping by hand does not run the completion callback.
    Release(*it);
    effects_.erase(it);
    return;
  }
}

void EffectPlayer::StopAll() {
  for (Effect& effect : effects_) Release(effect);
  effects_.clear();
}

void EffectPlayer::SetScale(float scale) {
  scale_ = ClampVolume(scale);
  for (const Effect& effect : effects_)
    if (effect.voice >= 0) device_.SetVolume(effect.voice, effect.level * scale_);
}

void EffectPlayer::Update(double gameDeltaTime) {
  // Also rejects NaN, which would spoil the elapsed times.
  if (!(gameDeltaTime > 0)) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    Effect& effect = effects_[i];
    effect.elapsed += gameDeltaTime;
    if (effect.elapsed + kAudioTimeSlack >= effect.length) {
      // Freed before the callbacks run, so a callback's new effect can take this voice.
      Release(effect);
      if (effect.onComplete) ended_.push_back({effect.clip, std::move(effect.onComplete)});
    } else {
      // Survivors slide down in order over ended ones; the check avoids moving an effect onto
      // itself.
      if (kept != i) effects_[kept] = std::move(effect);
      ++kept;
    }
  }
  effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(kept), effects_.end());
  // Each callback is guarded by itself, so one that throws does not keep the rest from running.
  for (Ended& ended : ended_) {
    try {
      ended.onComplete();
    } catch (const std::exception& e) {
      Log::Error("completion callback of sound effect '{}' failed: {}", ended.clip->Name(),
                 e.what());
    } catch (...) {
      Log::Error("completion callback of sound effect '{}' failed with an unknown exception",
                 ended.clip->Name());
    }
  }
  ended_.clear();
}

bool EffectPlayer::IsPlaying(EffectId id) const { return Find(id) != nullptr; }

float EffectPlayer::VolumeOf(EffectId id) const {
  const Effect* effect = Find(id);
  return effect ? effect->level * scale_ : 0;
}

const EffectPlayer::Effect* EffectPlayer::Find(EffectId id) const {
  for (const Effect& effect : effects_)
    if (id != kNoEffect && effect.id == id) return &effect;
  return nullptr;
}

void EffectPlayer::Release(Effect& effect) {
  if (effect.voice < 0) return;
  device_.Stop(effect.voice);
  idleVoices_.push_back(effect.voice);
  effect.voice = -1;
}

EffectId EffectPlayer::NextId() {
  // Skips kNoEffect if the counter reaches it, so no playing effect has that id.
  if (++lastId_ == kNoEffect) ++lastId_;
  return lastId_;
}

}  // namespace engine

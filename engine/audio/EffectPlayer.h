// Sound effects on a fixed set of voices, ended on game time.
//
// An effect renders at its own level times the effects scale (the manager's volume times its
// switch). A one-shot ends when the clip's length has passed in game time; a repeated one after
// that many plays; an endless one only when stopped. Each effect that ends by itself calls its
// completion callback once, from Update, after every ended effect has been removed, so a callback
// may play or stop effects. Stopped effects are discarded without their callback. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class AudioClip;
class AudioDevice;

// Names one playing effect; 0 (kNoEffect) names none.
using EffectId = std::uint32_t;
inline constexpr EffectId kNoEffect = 0;

class EffectPlayer {
 public:
  // Effects sounding at once; more still run (and call back) but play silently.
  static constexpr int kVoices = 32;

  explicit EffectPlayer(AudioDevice& device);
  ~EffectPlayer();
  EffectPlayer(const EffectPlayer&) = delete;
  EffectPlayer& operator=(const EffectPlayer&) = delete;

  // repeats: 0 plays once; n > 0 plays n times; n < 0 plays until stopped. A single-instance
  // repeat of a clip that is already repeating renews that effect (its count starts again from
  // now with the new level and callback) and returns its id instead of starting a second one.
  EffectId Play(const AudioClip& clip, float level, int repeats, bool singleInstance,
                std::function<void()> onComplete);
  void Stop(EffectId id);
  void StopAll();
  // Applies at once to the playing effects and to later ones.
  void SetScale(float scale);
  void Update(double gameDeltaTime);

  bool IsPlaying(EffectId id) const;
  float VolumeOf(EffectId id) const;  // 0 when it is not playing

 private:
  struct Effect {
    EffectId id = kNoEffect;
    const AudioClip* clip = nullptr;
    float level = 0;
    double elapsed = 0;  // game seconds
    double length = 0;   // game seconds; infinite for endless repeats
    int voice = -1;      // -1: runs silently, no voice was free
    bool repeating = false;
    std::function<void()> onComplete;
  };
  struct Ended {
    const AudioClip* clip;
    std::function<void()> onComplete;
  };

  const Effect* Find(EffectId id) const;
  void Release(Effect& effect);
  EffectId NextId();

  AudioDevice& device_;
  float scale_ = 1;
  EffectId lastId_ = kNoEffect;
  bool warnedFull_ = false;
  std::vector<int> idleVoices_;
  std::vector<Effect> effects_;  // in starting order
  std::vector<Ended> ended_;     // reused by Update
};

}  // namespace engine

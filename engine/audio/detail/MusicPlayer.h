// Background music on two voices of the device, with its transitions driven on game time.
//
// Volume curves, for a transition of duration d at music level V (volume times switch):
//   Immediate   the new music plays at V from the call on; the old one stops.
//   LinearFade  0..d: old = V * (1 - t/d); at d the old stops and the new starts from its
//               beginning; d..2d: new = V * (t - d)/d; the change takes 2d.
//   CrossFade   the new one starts at the call on the second voice; 0..d: old = V * (1 - t/d),
//               new = V - old; at d the old stops and the new one carries on alone at V.
// A request for no clip, or for the clip already current, changes nothing. The first music,
// Immediate and d <= 0 start at once. A request while a transition runs is ignored with a warning.
// Music loops until stopped or replaced. Main thread only.
#pragma once

#include <array>

#include "engine/audio/MusicTransition.h"

namespace engine {

class AudioClip;
class AudioDevice;

class MusicPlayer {
 public:
  explicit MusicPlayer(AudioDevice& device);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  void Play(const AudioClip* clip, MusicTransition transition, float duration);
  void Stop();
  // Music volume times switch, 0..1; applies at once to what is playing.
  void SetLevel(float level);
  void Update(double gameDeltaTime);

  // The music playing or being changed to; null when none.
  const AudioClip* Current() const;
  bool IsTransitioning() const { return transition_.running; }
  // Volume the voice playing `clip` renders now; 0 when no voice plays it.
  float VolumeOf(const AudioClip* clip) const;
  // Seconds of game time into the loop of the music playing in front (during the first half of
  // a linear fade, the old music); 0 when none plays.
  double Position() const;

 private:
  struct Voice {
    int channel = -1;
    const AudioClip* clip = nullptr;  // null: silent
    double played = 0;                // game seconds since it started
    float share = 0;                  // fraction of the level it renders, 0..1
  };
  struct Transition {
    bool running = false;
    MusicTransition kind = MusicTransition::Immediate;
    double duration = 0;
    double elapsed = 0;
    const AudioClip* pending = nullptr;  // LinearFade: starts once the old one is silent
  };

  Voice& Front() { return voices_[front_]; }
  Voice& Back() { return voices_[1 - front_]; }
  void Start(Voice& voice, const AudioClip* clip, double played, float share);
  void Silence(Voice& voice);
  void StepTransition();
  void Render();

  AudioDevice& device_;
  std::array<Voice, 2> voices_;
  int front_ = 0;  // the voice of the current music; the other one fades out
  float level_ = 1;
  Transition transition_;
};

}  // namespace engine

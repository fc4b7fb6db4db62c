// The sound output: SDL_mixer opened once, and its mixing channels ("voices") handed out to owners
// (the music player, the effect player, later the audio sources). Everything above this class
// decides volumes on game time; this class only forwards them to the mixer.
//
// When no output can be opened (no sound card, unknown driver) the device stays closed after one
// warning: voices are still handed out and every call on them does nothing, so the logic above
// runs the same, silently. Headless runs use SDL's dummy driver, which mixes like a real one.
//
// One device at a time (SDL_mixer is process-wide). Main thread only.
#pragma once

#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioDevice {
 public:
  // Output format the mixer renders at; clips are converted to it when they are loaded.
  static constexpr int kFrequency = 44100;    // Hz
  static constexpr int kChannels = 2;         // stereo
  static constexpr int kChunkSamples = 1024;  // per mixing pass, about 23 ms of latency

  // Opens the output of the driver SDL picks (SDL_AUDIODRIVER chooses one). Throws
  // std::logic_error if another device is alive.
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return open_; }
  // Bytes of one second of converted sound, for clip lengths; 0 when closed.
  int BytesPerSecond() const { return bytesPerSecond_; }

  // A voice belongs to its caller until released; releasing stops it.
  int AcquireVoice();
  void ReleaseVoice(int voice);

  // Starts `chunk` from its beginning on `voice`; loops < 0 repeats it until stopped.
  void Start(int voice, Mix_Chunk* chunk, int loops);
  void Stop(int voice);
  // volume in 0..1; the mixer is touched only when its 0..128 level changes.
  void SetVolume(int voice, float volume);

 private:
  void Grow();
  void Check(int voice) const;  // throws std::out_of_range for a voice never handed out

  bool open_ = false;
  int bytesPerSecond_ = 0;
  std::vector<int> levels_;  // per voice, the level last given to the mixer
  std::vector<int> free_;    // released voices, reused first
};

}  // namespace engine

/*
 * Opens the process's SDL_mixer output and maps voice numbers one to one onto mixer channels.
 * Voices are counted and reused whether or not the output opened; open_ alone decides if a call
 * reaches the mixer. Starting, stopping or setting a voice checks its number first, so it must
 * have been acquired before.
 */
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/detail/AudioUnits.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
bool deviceAlive = false;
}

AudioDevice::AudioDevice() {
  if (deviceAlive)
    throw std::logic_error("an AudioDevice is already open; the mixer is process-wide");
  // Set before the output is tried, so a device that stays closed still blocks a second one until
  // it is destroyed.
  deviceAlive = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("audio output unavailable ({}); the game runs without sound", SDL_GetError());
    return;
  }
  // No format changes allowed: SDL converts to the device, and clip lengths stay exact.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkSamples, nullptr, 0) != 0) {
    Log::Warning("audio output unavailable ({}); the game runs without sound", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // Uses the format actually opened: 44100 Hz, 2 channels and 16-bit samples give 44100 * 2 * 2 =
  // 176400.
  bytesPerSecond_ = frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  // Drops SDL_mixer's default channels, so Grow can add them one by one, numbered like the voices.
  Mix_AllocateChannels(0);
}

AudioDevice::~AudioDevice() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  deviceAlive = false;
}

int AudioDevice::AcquireVoice() {
  if (free_.empty()) Grow();
  int voice = free_.back();
  free_.pop_back();
  return voice;
}

void AudioDevice::Grow() {
  int voice = static_cast<int>(levels_.size());
  // A new mixer channel starts at full volume, so this matches it and SetVolume can skip equal
  // levels.
  levels_.push_back(MIX_MAX_VOLUME);
  free_.push_back(voice);
  if (open_) {
    // Every channel has an owner, so none is left for SDL_mixer's "any free channel" play calls.
    Mix_AllocateChannels(voice + 1);
    Mix_ReserveChannels(voice + 1);
  }
}

void AudioDevice::ReleaseVoice(int voice) {
  Stop(voice);
  free_.push_back(voice);
}

void AudioDevice::Check(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(levels_.size()))
    throw std::out_of_range("audio voice " + std::to_string(voice) + " was never acquired");
}

void AudioDevice::Start(int voice, Mix_Chunk* chunk, int loops) {
  Check(voice);
  if (!open_ || !chunk) return;
  if (Mix_PlayChannel(voice, chunk, loops < 0 ? -1 : loops) < 0)
    Log::Warning("cannot start audio voice {}: {}", voice, Mix_GetError());
}

void AudioDevice::Stop(int voice) {
  Check(voice);
  if (open_) Mix_HaltChannel(voice);
}

void AudioDevice::SetVolume(int voice, float volume) {
  Check(voice);
  // A volume of 0.64 gives 0.64 * 128 = 81.92, rounded to level 82.
  int level = static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME));
  int& applied = levels_[voice];
  if (applied == level) return;
  applied = level;
  if (open_) Mix_Volume(voice, level);
}

}  // namespace engine

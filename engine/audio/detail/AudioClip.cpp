#include "engine/audio/detail/AudioClip.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/ReadFile.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& name, const std::filesystem::path& file,
                       const std::string& why) {
  throw std::runtime_error("cannot load audio clip '" + name + "' from '" + file.string() +
                           "': " + why);
}

// Sounds are a few seconds; anything above this is refused rather than read.
constexpr std::size_t kMaxClipBytes = std::size_t{64} << 20;

// The file as a stream over its bytes, read as every input is (a regular file of a bounded size).
SDL_RWops* Open(const std::string& name, const std::filesystem::path& file,
                std::vector<std::uint8_t>& bytes) {
  std::optional<std::vector<std::uint8_t>> read;
  try {
    read = ReadFileIfExists(file, kMaxClipBytes);
  } catch (const std::exception& e) {
    Fail(name, file, e.what());
  }
  if (!read) Fail(name, file, "no such file");
  bytes = std::move(*read);
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) Fail(name, file, SDL_GetError());
  return stream;
}

// Length of a WAV file read without an output to convert it to.
double MeasureWav(const std::string& name, const std::filesystem::path& file) {
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  std::vector<std::uint8_t> data;
  if (!SDL_LoadWAV_RW(Open(name, file, data), 1, &wav, &buffer, &bytes))
    Fail(name, file,
         std::string(SDL_GetError()) + " (without an audio output only WAV files can be read)");
  SDL_FreeWAV(buffer);
  double perSecond =
      static_cast<double>(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
  return bytes / perSecond;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(std::string name, const std::filesystem::path& file,
                                           const AudioDevice& device) {
  double length = 0;
  Mix_Chunk* chunk = nullptr;
  if (device.IsOpen()) {
    std::vector<std::uint8_t> data;  // the chunk holds its own decoded copy
    chunk = Mix_LoadWAV_RW(Open(name, file, data), 1);
    if (!chunk) Fail(name, file, Mix_GetError());
    length = static_cast<double>(chunk->alen) / device.BytesPerSecond();
  } else {
    length = MeasureWav(name, file);
  }
  if (length <= 0) {
    if (chunk) Mix_FreeChunk(chunk);
    Fail(name, file, "the file holds no sound");
  }
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), length, chunk));
}

AudioClip::AudioClip(std::string name, double length, Mix_Chunk* chunk)
    : name_(std::move(name)), length_(length), chunk_(chunk) {}

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine

#include "engine/audio/detail/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
// The declarations only: Debian's libstb holds the implementation.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#endif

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

// Length of an Ogg Vorbis file, read without an output to decode it to.
double MeasureOgg(const std::string& name, const std::filesystem::path& file,
                  const std::vector<std::uint8_t>& bytes) {
#ifdef __EMSCRIPTEN__
  // The browser always has an output (a muted page's too), so the mixer measures its clips.
  (void)bytes;
  Fail(name, file, "without an audio output an Ogg Vorbis file cannot be read here");
#else
  int error = 0;
  stb_vorbis* ogg =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!ogg)
    Fail(name, file, "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")");
  const double seconds = stb_vorbis_stream_length_in_seconds(ogg);
  stb_vorbis_close(ogg);
  return seconds;
#endif
}

// Length of a WAV (or Ogg Vorbis) file read without an output to convert it to.
double MeasureWav(const std::string& name, const std::filesystem::path& file) {
  std::vector<std::uint8_t> data;
  SDL_RWops* stream = Open(name, file, data);
  if (data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, "OggS")) {
    SDL_RWclose(stream);
    return MeasureOgg(name, file, data);
  }
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(stream, 1, &wav, &buffer, &bytes))
    Fail(name, file,
         std::string(SDL_GetError()) +
             " (without an audio output only WAV and Ogg Vorbis files can be read)");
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

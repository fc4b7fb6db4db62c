#include "engine/audio/detail/AudioClip.h"

#include <fstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_mixer.h>
// The declarations only: Debian's libstb holds the implementation.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& name, const std::filesystem::path& file,
                       const std::string& why) {
  throw std::runtime_error("cannot load audio clip '" + name + "' from '" + file.string() +
                           "': " + why);
}

bool IsOgg(const std::filesystem::path& file) {
  char magic[4] = {};
  std::ifstream in(file, std::ios::binary);
  return in.read(magic, 4) && std::string(magic, 4) == "OggS";
}

// Length of an Ogg Vorbis file, read without an output to decode it to.
double MeasureOgg(const std::string& name, const std::filesystem::path& file) {
  int error = 0;
  stb_vorbis* ogg = stb_vorbis_open_filename(file.string().c_str(), &error, nullptr);
  if (!ogg)
    Fail(name, file, "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")");
  const double seconds = stb_vorbis_stream_length_in_seconds(ogg);
  stb_vorbis_close(ogg);
  return seconds;
}

// Length of a WAV (or Ogg Vorbis) file read without an output to convert it to.
double MeasureWav(const std::string& name, const std::filesystem::path& file) {
  if (IsOgg(file)) return MeasureOgg(name, file);
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &bytes))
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
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) Fail(name, file, "no such file");
  double length = 0;
  Mix_Chunk* chunk = nullptr;
  if (device.IsOpen()) {
    chunk = Mix_LoadWAV(file.string().c_str());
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

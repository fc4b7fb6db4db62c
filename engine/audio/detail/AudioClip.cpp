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

// Resamples and spreads 16-bit PCM to the device's rate and channels by linear interpolation: a
// clip converts in about a millisecond, where SDL's windowed-sinc resampler took tens of them for
// the playlist at every start. Null when the formats are not both 16-bit native PCM of one or two
// channels (SDL converts those).
Mix_Chunk* ConvertS16(const SDL_AudioSpec& in, const Uint8* data, Uint32 bytes) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (in.format != AUDIO_S16SYS || format != AUDIO_S16SYS || in.channels < 1 || in.channels > 2 ||
      channels < 1 || channels > 2 || in.freq <= 0 || rate <= 0)
    return nullptr;
  const std::size_t frames = bytes / (2u * in.channels);
  if (frames == 0) return nullptr;
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) * rate / in.freq);
  const std::size_t outBytes = outFrames * 2u * static_cast<std::size_t>(channels);
  auto* out = static_cast<Sint16*>(SDL_malloc(std::max<std::size_t>(outBytes, 1)));
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!out || !chunk) {
    SDL_free(out);
    SDL_free(chunk);
    return nullptr;
  }
  const auto* src = reinterpret_cast<const Sint16*>(data);
  // Positions in the source in 32.32 fixed point; the weight of the next frame in 1/65536ths.
  const std::uint64_t step =
      (static_cast<std::uint64_t>(in.freq) << 32) / static_cast<unsigned>(rate);
  std::uint64_t at = 0;
  for (std::size_t i = 0; i < outFrames; ++i, at += step) {
    const auto a = static_cast<std::size_t>(at >> 32);
    const std::size_t b = std::min(a + 1, frames - 1);
    const auto w = static_cast<std::int32_t>((at >> 16) & 0xffff);
    std::int32_t sample[2] = {0, 0};
    for (int c = 0; c < in.channels; ++c) {
      const std::int32_t x = src[a * in.channels + c], y = src[b * in.channels + c];
      sample[c] = x + (((y - x) * w + 0x8000) >> 16);  // between x and y: no clipping
    }
    if (in.channels == 1) sample[1] = sample[0];
    if (channels == 1 && in.channels == 2) sample[0] = (sample[0] + sample[1]) / 2;
    for (int c = 0; c < channels; ++c) out[i * channels + c] = static_cast<Sint16>(sample[c]);
  }
  // As SDL_mixer makes its own chunks, so that Mix_FreeChunk frees both.
  chunk->allocated = 1;
  chunk->abuf = reinterpret_cast<Uint8*>(out);
  chunk->alen = static_cast<Uint32>(outBytes);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

// A WAV file's bytes converted by ConvertS16, or null when they are not a WAV that ConvertS16
// takes (an Ogg Vorbis file, say).
Mix_Chunk* LoadWavFast(const std::vector<std::uint8_t>& data) {
  SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (!stream) return nullptr;
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(stream, 1, &wav, &buffer, &bytes)) return nullptr;
  Mix_Chunk* chunk = ConvertS16(wav, buffer, bytes);
  SDL_FreeWAV(buffer);
  return chunk;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(std::string name, const std::filesystem::path& file,
                                           const AudioDevice& device) {
  double length = 0;
  Mix_Chunk* chunk = nullptr;
  if (device.IsOpen()) {
    std::vector<std::uint8_t> data;  // the chunk holds its own decoded copy
    SDL_RWops* stream = Open(name, file, data);
    chunk = LoadWavFast(data);
    if (chunk)
      SDL_RWclose(stream);
    else
      chunk = Mix_LoadWAV_RW(stream, 1);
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

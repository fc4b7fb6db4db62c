/*
 * Builds a whole WAV file in memory and writes it in one go. The samples are generated first
 * because two header fields need their byte count, and the header is then put in front of them.
 */
#include "ToneFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace audio_test {
namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
  // Lowest byte first, as WAV requires on any host: the value 16 in 4 bytes becomes 16, 0, 0, 0.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void WriteTone(const std::filesystem::path& file, double seconds, double frequency,
               double amplitude, int rate) {
  const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::string data;
  data.reserve(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    double s = amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate);
    // Amplitude 1 peaks at 32767, which still fits a signed 16-bit sample.
    Put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))), 2);
  }
  std::string wav = "RIFF";
  // The size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8 of the
  // data chunk's header make 36, plus the samples.
  Put(wav, 36 + static_cast<std::uint32_t>(data.size()), 4);
  wav += "WAVEfmt ";
  Put(wav, 16, 4);
  Put(wav, 1, 2);  // PCM
  Put(wav, 1, 2);  // mono
  Put(wav, static_cast<std::uint32_t>(rate), 4);
  Put(wav, static_cast<std::uint32_t>(rate) * 2, 4);
  Put(wav, 2, 2);
  Put(wav, 16, 2);
  wav += "data";
  Put(wav, static_cast<std::uint32_t>(data.size()), 4);
  WriteBytes(file, wav + data);
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this one test covers both opening
  // and writing.
  if (!out) throw std::runtime_error("cannot write test file '" + file.string() + "'");
}

}  // namespace audio_test

// Writes small WAV files of a sine tone for the audio tests (16-bit mono PCM).
#pragma once

#include <filesystem>
#include <string>

namespace audio_test {

// `seconds` long at `rate` Hz; amplitude in 0..1 of full scale. Throws std::runtime_error naming
// the file when it cannot be written.
void WriteTone(const std::filesystem::path& file, double seconds, double frequency,
               double amplitude, int rate = 22050);
// Writes `bytes` verbatim, for damaged files.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace audio_test

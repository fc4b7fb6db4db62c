/*
 * Gives an audio test its own temporary folder, a default for SDL's audio driver and four
 * generated tones loaded into a manager. Members are built in declaration order, so the folder and
 * the driver setting are in place before the device and the manager that need them.
 */
#include "AudioFixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "ToneFile.h"

namespace audio_test {

TempDir::TempDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("zandrel_audio_") + std::to_string(getpid()) + "_" +
                     (test ? test->name() : "suite");
  // A parameterized test's name holds a slash, as in "Name/0", which would otherwise make a nested
  // folder.
  for (char& c : name)
    if (c == '/') c = '_';
  path_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

DummyDriverByDefault::DummyDriverByDefault() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

namespace {

const engine::AudioClip* Tone(engine::AudioManager& audio, const std::filesystem::path& dir,
                              const char* name, double seconds, double frequency,
                              double amplitude) {
  auto file = dir / (std::string(name) + ".wav");
  WriteTone(file, seconds, frequency, amplitude);
  return audio.AddClip(name, file);
}

}  // namespace

AudioFixture::AudioFixture()
    : prefs_(dir_.path() / "preferences.txt"),
      audio_(prefs_, device_),
      a_(Tone(audio_, dir_.path(), "a", kMusicLength, 440, kToneAmplitude)),
      b_(Tone(audio_, dir_.path(), "b", kMusicLength, 660, kToneAmplitude)),
      c_(Tone(audio_, dir_.path(), "c", kMusicLength, 880, kToneAmplitude)),
      blip_(Tone(audio_, dir_.path(), "blip", kBlipLength, 1000, kToneAmplitude)) {}

void AudioFixture::Advance(double seconds, float step) {
  // Rounds to whole steps: 0.2 / 0.05f falls just under 4, and truncation would lose a step.
  for (long i = std::lround(seconds / step); i > 0; --i) audio_.Update(step);
}

}  // namespace audio_test

// A manager on a real device (SDL's dummy driver unless SDL_AUDIODRIVER says otherwise), with its
// own preferences file and four tone clips in a temporary folder.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace audio_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Tests stay silent when run by hand too; CTest already sets the dummy driver.
struct DummyDriverByDefault {
  DummyDriverByDefault();
};

class AudioFixture : public ::testing::Test {
 protected:
  static constexpr double kMusicLength = 2.0;  // seconds, a and b and c
  static constexpr double kBlipLength = 0.2;   // seconds
  static constexpr double kToneAmplitude = 0.5;

  AudioFixture();

  // Updates in steps of `step` until `seconds` of game time have passed.
  void Advance(double seconds, float step = 0.05f);

  TempDir dir_;
  DummyDriverByDefault dummy_;
  engine::LogCapture log_;
  engine::Preferences prefs_;
  engine::AudioDevice device_;
  engine::AudioManager audio_;
  // Tones at 440, 660 and 880 Hz, and a short 1 kHz blip.
  const engine::AudioClip* a_;
  const engine::AudioClip* b_;
  const engine::AudioClip* c_;
  const engine::AudioClip* blip_;
};

}  // namespace audio_test

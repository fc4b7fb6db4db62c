/*
 * Checks that volumes and switches survive between runs through the preferences file. One test
 * writes a file, then builds a manager on it and compares what it took over; the others let a
 * manager go out of scope and look at what its destruction wrote or logged. Inner blocks set the
 * order: whoever writes the file must be gone before it is read again.
 */
#include <optional>

#include "AudioFixture.h"

namespace audio_test {
namespace {

using engine::AudioManager;

// An empty optional leaves its key out of the file, so the expected value is then the manager's
// default.
struct StoredCase {
  const char* name;
  std::optional<float> musicVolume, effectsVolume;
  std::optional<int> musicOn, effectsOn;
  float expectedMusicVolume, expectedEffectsVolume;
  bool expectedMusicOn, expectedEffectsOn;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class AudioPreferencesTest : public ::testing::TestWithParam<StoredCase> {
 protected:
  TempDir dir_;
  // Must stay above device_: members are built in order, and the variable has to be set before the
  // device is constructed.
  DummyDriverByDefault dummy_;
  engine::AudioDevice device_;
};

TEST_P(AudioPreferencesTest, AreReadWhenTheManagerIsCreated) {
  const StoredCase& c = GetParam();
  {
    engine::Preferences stored(dir_.path() / "prefs.txt");
    if (c.musicVolume) stored.SetFloat(AudioManager::kMusicVolumeKey, *c.musicVolume);
    if (c.effectsVolume) stored.SetFloat(AudioManager::kEffectsVolumeKey, *c.effectsVolume);
    if (c.musicOn) stored.SetInt(AudioManager::kMusicOnKey, *c.musicOn);
    if (c.effectsOn) stored.SetInt(AudioManager::kEffectsOnKey, *c.effectsOn);
    stored.Save();
  }
  // A second object on the same path gets its values from the file, not from the memory of the
  // first.
  engine::Preferences prefs(dir_.path() / "prefs.txt");
  AudioManager audio(prefs, device_);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), c.expectedMusicVolume);
  EXPECT_FLOAT_EQ(audio.EffectsVolume(), c.expectedEffectsVolume);
  EXPECT_EQ(audio.IsMusicOn(), c.expectedMusicOn);
  EXPECT_EQ(audio.IsEffectsOn(), c.expectedEffectsOn);
}

// Out of range, a music volume of 5 becomes 1 and an effects volume of -2 becomes 0, while a
// switch stored as 7 counts as on.
INSTANTIATE_TEST_SUITE_P(
    Stored, AudioPreferencesTest,
    ::testing::Values(StoredCase{"FirstRun", {}, {}, {}, {}, 1, 1, true, true},
                      StoredCase{"Stored", 0.3f, 0.6f, 0, 1, 0.3f, 0.6f, false, true},
                      StoredCase{"MutedEffects", 1, 0, 1, 0, 1, 0, true, false},
                      StoredCase{"OutOfRange", 5, -2, 7, 1, 1, 0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioPreferencesWriteTest, AreWrittenWhenTheManagerIsDestroyed) {
  TempDir dir;
  DummyDriverByDefault dummy;
  engine::AudioDevice device;
  {
    engine::Preferences prefs(dir.path() / "prefs.txt");
    // Declared after prefs and so destroyed before it, which leaves the preferences alive while
    // the manager writes its values.
    AudioManager audio(prefs, device);
    audio.SetMusicVolume(0.25f);
    audio.SetEffectsVolume(0.75f);
    audio.SetMusicOn(false);
  }
  engine::Preferences reread(dir.path() / "prefs.txt");
  // The fallback -1 is no valid volume or switch, so a key that was never written fails the
  // comparison.
  EXPECT_FLOAT_EQ(reread.GetFloat(AudioManager::kMusicVolumeKey, -1), 0.25f);
  EXPECT_FLOAT_EQ(reread.GetFloat(AudioManager::kEffectsVolumeKey, -1), 0.75f);
  EXPECT_EQ(reread.GetInt(AudioManager::kMusicOnKey, -1), 0);
  // The effects switch was not touched above, yet its default is written too.
  EXPECT_EQ(reread.GetInt(AudioManager::kEffectsOnKey, -1), 1);
}

TEST(AudioPreferencesWriteTest, AFailedSaveIsLoggedNotThrown) {
  TempDir dir;
  DummyDriverByDefault dummy;
  engine::AudioDevice device;
  engine::LogCapture log;
  // The folder is never created, so saving fails when the manager is destroyed at the end of the
  // block.
  auto file = dir.path() / "missing-folder" / "prefs.txt";
  {
    engine::Preferences prefs(file);
    AudioManager audio(prefs, device);
  }
  // Must be an ASSERT: back() on an empty list would be undefined behavior.
  ASSERT_EQ(log.CountOf(engine::LogLevel::Error), 1);
  EXPECT_NE(log.entries().back().text.find("audio volumes not saved to '" + file.string() + "': "),
            std::string::npos)
      << log.entries().back().text;
}

}  // namespace
}  // namespace audio_test

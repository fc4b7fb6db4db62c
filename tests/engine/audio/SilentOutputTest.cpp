/*
 * Runs the audio manager on a device that could not open and expects volumes, fades, effect
 * endings and clip lengths to come out as they would with sound. The tests build device and
 * manager themselves, because the SDL driver variable has to be set before the device is
 * constructed. Scope order matters: `NoOutput` is declared ahead of the device, so the environment
 * is restored only after the device is gone.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include "AudioFixture.h"
#include "ToneFile.h"
#include "engine/audio/detail/AudioClip.h"
#include "support/Harness.h"

namespace audio_test {
namespace {

using engine::LogLevel;
using engine::MusicTransition;

// Asks SDL for a driver that does not exist, as on a machine without sound, and restores the
// environment afterwards.
class NoOutput {
 public:
  NoOutput() {
    // Copied into a string because the pointer from `getenv` may become invalid at the `setenv`
    // below.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) saved_ = driver;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  ~NoOutput() {
    if (saved_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
  }

 private:
  // Empty means there was no driver to restore, and the destructor then removes the variable.
  std::string saved_;
};

TEST(SilentOutputTest, WithoutOutputTheLogicRunsTheSameAfterOneWarning) {
  TempDir dir;
  NoOutput noOutput;
  // Declared before the device, so that a warning given while it opens is captured.
  engine::LogCapture log;
  engine::Preferences prefs(dir.path() / "prefs.txt");
  engine::AudioDevice device;
  EXPECT_FALSE(device.IsOpen());
  engine::AudioManager audio(prefs, device);
  WriteTone(dir.path() / "a.wav", 2, 440, 0.5);
  WriteTone(dir.path() / "b.wav", 2, 660, 0.5);
  WriteTone(dir.path() / "blip.wav", 0.2, 1000, 0.5);
  const engine::AudioClip* a = audio.AddClip("a", dir.path() / "a.wav");
  const engine::AudioClip* b = audio.AddClip("b", dir.path() / "b.wav");
  const engine::AudioClip* blip = audio.AddClip("blip", dir.path() / "blip.wav");
  ASSERT_TRUE(a && b && blip);
  EXPECT_DOUBLE_EQ(blip->Length(), 0.2);

  audio.SetEffectsVolume(0.8f);
  bool ended = false;
  engine::EffectId id = audio.PlayEffect(blip, 0.8f, [&] { ended = true; });
  // The effects volume times the effect's own: 0.8 x 0.8 = 0.64.
  EXPECT_NEAR(audio.EffectVolumeOf(id), 0.64f, 1e-6);
  audio.PlayMusic(a, MusicTransition::Immediate, 0);
  audio.PlayMusic(b, MusicTransition::CrossFade, 0.5f);
  // Five steps of 0.05 s make 0.25 s: half of the 0.5 s cross-fade, so both pieces stand at 0.5,
  // and past the 0.2 s of the blip, so its end callback has run.
  for (int i = 0; i < 5; ++i) audio.Update(0.05f);
  EXPECT_NEAR(audio.MusicVolumeOf(a), 0.5f, 1e-4);
  EXPECT_NEAR(audio.MusicVolumeOf(b), 0.5f, 1e-4);
  EXPECT_TRUE(ended);

  ASSERT_EQ(log.CountOf(LogLevel::Warning), 1);
  // `rfind` with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(log.entries().front().text.rfind("audio output unavailable (", 0), 0u)
      << log.entries().front().text;
}

// The game's music is Ogg Vorbis: its length is known with an output (decoded by the mixer) and
// without one (read from the stream).
TEST(SilentOutputTest, AnOggClipHasItsLengthWithAndWithoutOutput) {
  const auto music = testing_support::GameAssetDir() / "audio" / "music_menu.ogg";
  TempDir dir;
  engine::Preferences prefs(dir.path() / "prefs.txt");
  for (const bool output : {true, false}) {
    // Lives for one pass of the loop, so the driver variable is changed only in the pass without
    // output.
    std::optional<NoOutput> noOutput;
    if (!output) noOutput.emplace();
    engine::AudioDevice device;
    EXPECT_EQ(device.IsOpen(), output);
    engine::AudioManager audio(prefs, device);
    const engine::AudioClip* clip = audio.AddClip("music", music);
    ASSERT_TRUE(clip) << "output " << output;
    EXPECT_NEAR(clip->Length(), 48.0, 0.05) << "output " << output;
  }
}

}  // namespace
}  // namespace audio_test

/*
 * Checks the audio manager's playlist: how a clip is found by name, how long clips report
 * themselves to be, and what a bad name or file leads to. The fixture supplies the manager, a log
 * capture, a temporary folder and ready clips such as `a_` and `blip_`. Two parameterised suites
 * run one body over several bad names and several bad files, and both show that clips added
 * earlier stay usable.
 */
#include <string>

#include "AudioFixture.h"
#include "ToneFile.h"
#include "engine/audio/detail/AudioClip.h"

namespace audio_test {
namespace {

using engine::LogLevel;
using engine::MusicTransition;

using PlaylistTest = AudioFixture;

class MissingClipTest : public AudioFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingClipTest, LookupWarnsNamingTheClipAndPlaysNothing) {
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  const engine::AudioClip* clip = audio_.GetAudioClipByName(GetParam());
  EXPECT_EQ(clip, nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            std::string("audio clip '") + GetParam() + "' is not in the playlist"));

  // `clip` is null from here on: a failed lookup goes straight into the play calls, which must
  // refuse it and leave the current music alone. The single warning counted at the end is the
  // lookup's own, so playing null adds none.
  EXPECT_EQ(audio_.PlayEffect(clip, 1), engine::kNoEffect);
  EXPECT_EQ(audio_.PlayRepeatedEffect(clip, 1, -1, true), engine::kNoEffect);
  audio_.PlayMusic(clip, MusicTransition::Immediate, 0);
  EXPECT_EQ(audio_.CurrentMusic(), a_);
  EXPECT_EQ(log_.CountOf(LogLevel::Warning), 1);
}

// Names match exactly, case included; the jump sound asks for "".
INSTANTIATE_TEST_SUITE_P(Names, MissingClipTest, ::testing::Values("missing", "Blip", "blip ", ""));

TEST_F(PlaylistTest, LookupFindsTheFirstClipOfAName) {
  EXPECT_EQ(audio_.GetAudioClipByName("blip"), blip_);
  auto file = dir_.path() / "long.wav";
  WriteTone(file, 1, 200, 0.5);
  // A repeated name is accepted with a warning and still returns its own clip. That pointer is the
  // way to reach it, since a lookup keeps giving the first.
  const engine::AudioClip* second = audio_.AddClip("blip", file);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "audio clip 'blip' from '" + file.string() +
                                "' repeats a name of the playlist; lookups find the first"));
  EXPECT_EQ(audio_.GetAudioClipByName("blip"), blip_);
}

TEST_F(PlaylistTest, ClipsKnowTheirLength) {
  EXPECT_DOUBLE_EQ(blip_->Length(), kBlipLength);
  EXPECT_DOUBLE_EQ(a_->Length(), kMusicLength);
  const engine::AudioClip* ogg =
      audio_.AddClip("ogg", ZANDREL_TEST_DIR "/engine/audio/data/tone.ogg");
  ASSERT_NE(ogg, nullptr);
  // The Ogg length is compared with a tolerance, while the WAV lengths above must match as
  // doubles.
  EXPECT_NEAR(ogg->Length(), 0.5, 0.01);
}

enum class Damage { Absent, Garbage, Truncated, NoSound };

struct BadFileCase {
  const char* name;
  Damage damage;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `BadFileCase`. Failure messages then show the case's name.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadClipFileTest : public AudioFixture, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadClipFileTest, IsAnErrorNamingClipAndFileAndTheGameGoesOn) {
  auto file = dir_.path() / (std::string(GetParam().name) + ".wav");
  switch (GetParam().damage) {
    case Damage::Absent:
      break;
    case Damage::Garbage:
      WriteBytes(file, "this is not a sound file at all");
      break;
    case Damage::Truncated:
      WriteBytes(file, "RIFF$");
      break;
    case Damage::NoSound:
      // Zero seconds gives a WAV without any samples.
      WriteTone(file, 0, 440, 0.5);
      break;
  }
  EXPECT_EQ(audio_.AddClip("broken", file), nullptr);
  // This has to be an ASSERT: `back()` on an empty log would be undefined behaviour.
  ASSERT_EQ(log_.CountOf(LogLevel::Error), 1);
  const std::string& text = log_.entries().back().text;
  // Only the text up to the colon is compared, as the reason after it differs with the damage.
  EXPECT_NE(text.find("cannot load audio clip 'broken' from '" + file.string() + "': "),
            std::string::npos)
      << text;
  EXPECT_EQ(audio_.GetAudioClipByName("broken"), nullptr);
  EXPECT_EQ(audio_.GetAudioClipByName("a"), a_);
}

// The lambda makes each case name the end of its test's name, so the names must be unique and free
// of spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(Files, BadClipFileTest,
                         ::testing::Values(BadFileCase{"absent", Damage::Absent},
                                           BadFileCase{"garbage", Damage::Garbage},
                                           BadFileCase{"truncated", Damage::Truncated},
                                           BadFileCase{"nosound", Damage::NoSound}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace audio_test

/*
 * Checks how the manager moves from one piece of music to the next and what volume each has on the
 * way. The curve test plays a_, asks for b_ and samples both volumes at fixed game times; the
 * other tests cover requests that are repeated, refused or stopped, and volume changes during
 * play. A piece's volume is its share of the transition times the music volume, and is zero while
 * the music is switched off.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "AudioFixture.h"

namespace audio_test {
namespace {

using engine::LogLevel;
using engine::MusicTransition;

constexpr float kVolume = 0.8f;
constexpr float kStep = 0.05f;

// A point on the curve, compared after Advance has reached its time. Samples must be in rising
// order, since only the difference from the previous one is played.
struct Sample {
  double time;  // game seconds since the change was asked for
  float a, b;   // rendered volume of the old and the new music
  bool transitioning;
};

struct CurveCase {
  const char* name;
  MusicTransition transition;
  float duration;
  double newStartsAt;  // when the new music starts from its beginning
  std::vector<Sample> samples;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

using MusicTest = AudioFixture;

class MusicCurveTest : public AudioFixture, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(MusicCurveTest, VolumesFollowTheCurveOnGameTime) {
  const CurveCase& c = GetParam();
  audio_.SetMusicVolume(kVolume);
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  // Puts the old music 0.3 s in, so a new piece that took over its position instead of starting at
  // 0 would fail the check at the end.
  Advance(0.3);

  audio_.PlayMusic(b_, c.transition, c.duration);
  // The new music counts as current as soon as it is asked for, even while a linear fade has yet
  // to start it.
  EXPECT_EQ(audio_.CurrentMusic(), b_);
  double now = 0;
  for (const Sample& s : c.samples) {
    // The sample times are multiples of kStep, so each one is reached in whole steps.
    Advance(s.time - now, kStep);
    now = s.time;
    SCOPED_TRACE(testing::Message() << "at " << s.time << " s");
    EXPECT_NEAR(audio_.MusicVolumeOf(a_), s.a, 1e-4);
    EXPECT_NEAR(audio_.MusicVolumeOf(b_), s.b, 1e-4);
    EXPECT_EQ(audio_.IsMusicTransitioning(), s.transitioning);
  }
  // For the linear fade this is 1.5 - 0.5 = 1.0 s, for the cross-fade the full 1.5 s. Both stay
  // below the clip's 2 s, so looping doesn't come into it.
  EXPECT_NEAR(audio_.MusicPosition(), now - c.newStartsAt, 1e-4);
}

// The duration covers one half of a linear fade: the old music falls for 0.5 s, then the new one
// rises for 0.5 s, making 1 s in all. A cross-fade does both at once: after 0.1 s of 0.5 s a fifth
// is done, so the volumes are 0.8 x 0.8 = 0.64 and 0.8 x 0.2 = 0.16. A duration of zero or less
// switches at once.
INSTANTIATE_TEST_SUITE_P(
    Transitions, MusicCurveTest,
    ::testing::Values(
        CurveCase{"Immediate",
                  MusicTransition::Immediate,
                  0.5f,
                  0,
                  {{0, 0, 0.8f, false}, {0.5, 0, 0.8f, false}}},
        CurveCase{"LinearFade",
                  MusicTransition::LinearFade,
                  0.5f,
                  0.5,
                  {{0, 0.8f, 0, true},
                   {0.25, 0.4f, 0, true},
                   {0.45, 0.08f, 0, true},
                   {0.5, 0, 0, true},
                   {0.75, 0, 0.4f, true},
                   {0.95, 0, 0.72f, true},
                   {1.0, 0, 0.8f, false},
                   {1.5, 0, 0.8f, false}}},
        CurveCase{"CrossFade",
                  MusicTransition::CrossFade,
                  0.5f,
                  0,
                  {{0, 0.8f, 0, true},
                   {0.1, 0.64f, 0.16f, true},
                   {0.25, 0.4f, 0.4f, true},
                   {0.45, 0.08f, 0.72f, true},
                   {0.5, 0, 0.8f, false},
                   {1.5, 0, 0.8f, false}}},
        CurveCase{
            "FadeOfNoLengthIsImmediate", MusicTransition::LinearFade, 0, 0, {{0, 0, 0.8f, false}}},
        CurveCase{
            "NegativeLengthIsImmediate", MusicTransition::CrossFade, -1, 0, {{0, 0, 0.8f, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicTest, FirstMusicStartsAtOnceWhateverTheTransition) {
  audio_.SetMusicVolume(kVolume);
  // With no old music to fade out, the request for a fade is carried out as an immediate start at
  // full volume.
  audio_.PlayMusic(a_, MusicTransition::LinearFade, 0.5f);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(a_), kVolume);
  EXPECT_FALSE(audio_.IsMusicTransitioning());
}

TEST_F(MusicTest, MusicLoopsUntilReplaced) {
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  // Plays 4.5 s of a 2 s clip: two full rounds, then 0.5 s into the third, which is the position
  // expected.
  Advance(kMusicLength * 2 + 0.5);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(a_), 1);
  EXPECT_NEAR(audio_.MusicPosition(), 0.5, 1e-4);
}

TEST_F(MusicTest, TheSameMusicIsNotRestarted) {
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  Advance(1.2);
  // Neither a fade nor an immediate change to the piece already playing does anything: its
  // position stays at 1.2 s.
  audio_.PlayMusic(a_, MusicTransition::LinearFade, 0.5f);
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  EXPECT_FALSE(audio_.IsMusicTransitioning());
  EXPECT_NEAR(audio_.MusicPosition(), 1.2, 1e-4);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(a_), 1);

  // Asking again for the music a transition is heading to is not a second request either.
  audio_.PlayMusic(b_, MusicTransition::CrossFade, 0.5f);
  // A request for another clip here would log a warning; one for the transition's own target is
  // dropped silently.
  audio_.PlayMusic(b_, MusicTransition::CrossFade, 0.5f);
  EXPECT_EQ(log_.CountOf(LogLevel::Warning), 0);
}

TEST_F(MusicTest, RequestDuringATransitionIsIgnoredWithAWarning) {
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  audio_.PlayMusic(b_, MusicTransition::CrossFade, 0.5f);
  Advance(0.25);
  // Even an immediate change is refused while another is running, and it isn't queued: c_ stays
  // silent until it is asked for again below.
  audio_.PlayMusic(c_, MusicTransition::Immediate, 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "music change to 'c' ignored: the change to 'b' is still running"));
  EXPECT_EQ(audio_.CurrentMusic(), b_);
  EXPECT_EQ(audio_.MusicVolumeOf(c_), 0);
  // The refused request left the cross-fade alone, so after 0.25 s of 0.5 s the new music is at
  // half.
  EXPECT_NEAR(audio_.MusicVolumeOf(b_), 0.5f, 1e-4);

  Advance(0.25);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(b_), 1);
  audio_.PlayMusic(c_, MusicTransition::Immediate, 0);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(c_), 1);
}

TEST_F(MusicTest, StopMusicEndsATransitionAndTheNextMusicStartsAtOnce) {
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  audio_.PlayMusic(b_, MusicTransition::LinearFade, 0.5f);
  // Still in the first half of the linear fade, where a_ is falling and b_ has not started.
  Advance(0.2);
  audio_.StopMusic();
  EXPECT_EQ(audio_.CurrentMusic(), nullptr);
  EXPECT_EQ(audio_.MusicVolumeOf(a_), 0);
  EXPECT_FALSE(audio_.IsMusicTransitioning());
  // Passes the time at which b_ would have started and risen, which shows that the stop dropped
  // the waiting music too.
  Advance(1);
  EXPECT_EQ(audio_.MusicVolumeOf(b_), 0);

  // After a stop nothing is left to fade from, so this behaves like the very first music.
  audio_.PlayMusic(c_, MusicTransition::LinearFade, 0.5f);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(c_), 1);
}

struct VolumeCase {
  float set;
  float expected;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "set " << c.set; }

class MusicVolumeTest : public AudioFixture, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MusicVolumeTest, AppliesAtOnceClampedToUnitRange) {
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  audio_.SetMusicVolume(GetParam().set);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), GetParam().expected);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(a_), GetParam().expected);
}

// NaN fails ordinary range comparisons, so it needs a case of its own; it ends as 0, not as an
// invalid volume.
INSTANTIATE_TEST_SUITE_P(Volumes, MusicVolumeTest,
                         ::testing::Values(VolumeCase{0.5f, 0.5f}, VolumeCase{0, 0},
                                           VolumeCase{1.7f, 1}, VolumeCase{-0.2f, 0},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_F(MusicTest, MusicSwitchMutesWithoutForgettingTheVolume) {
  audio_.SetMusicVolume(kVolume);
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  audio_.SetMusicOn(false);
  EXPECT_FALSE(audio_.IsMusicOn());
  EXPECT_EQ(audio_.MusicVolumeOf(a_), 0);
  // The stored volume and the rendered one part ways here: the switch silences the music but
  // leaves the setting for when it comes back on.
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), kVolume);
  Advance(1);
  audio_.SetMusicOn(true);
  EXPECT_FLOAT_EQ(audio_.MusicVolumeOf(a_), kVolume);
}

TEST_F(MusicTest, CrossFadeFollowsAVolumeChangedMidway) {
  audio_.PlayMusic(a_, MusicTransition::Immediate, 0);
  audio_.PlayMusic(b_, MusicTransition::CrossFade, 1);
  Advance(0.25);
  // A quarter of the 1 s fade is done, so the shares are 0.75 and 0.25. They apply to the new
  // volume at once: 0.75 x 0.4 = 0.3 and 0.25 x 0.4 = 0.1.
  audio_.SetMusicVolume(0.4f);
  EXPECT_NEAR(audio_.MusicVolumeOf(a_), 0.3f, 1e-4);
  EXPECT_NEAR(audio_.MusicVolumeOf(b_), 0.1f, 1e-4);
}

}  // namespace
}  // namespace audio_test

/*
 * Checks sound effects from start to end: their volume, when they finish, repeating, stopping and
 * running out of voices. Each test plays clips through the fixture's manager and moves game time
 * with Update or Advance, so that completion callbacks run at a known step. Callbacks capture
 * locals by reference, which works because time moves only while the test body is running.
 */
#include <stdexcept>
#include <vector>

#include "AudioFixture.h"

namespace audio_test {
namespace {

using engine::EffectId;
using engine::kNoEffect;
using engine::LogLevel;

using EffectTest = AudioFixture;

struct LevelCase {
  float effectsVolume;
  float level;
  float expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to describe the parameter in
// its output, so it has to live in the namespace of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.level << " at effects volume " << c.effectsVolume;
}

class EffectLevelTest : public AudioFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EffectLevelTest, LevelIsScaledByTheEffectsVolume) {
  audio_.SetEffectsVolume(GetParam().effectsVolume);
  EffectId id = audio_.PlayEffect(blip_, GetParam().level);
  EXPECT_NEAR(audio_.EffectVolumeOf(id), GetParam().expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Levels, EffectLevelTest,
                         ::testing::Values(LevelCase{0.8f, 0.8f, 0.64f}, LevelCase{0, 0.8f, 0},
                                           LevelCase{1, 0.5f, 0.5f}, LevelCase{0.5f, 1.4f, 0.5f},
                                           LevelCase{1.5f, 0.8f, 0.8f}));

TEST_F(EffectTest, VolumeAndSwitchRescalePlayingAndLaterEffects) {
  audio_.SetEffectsVolume(0.8f);
  EffectId first = audio_.PlayEffect(blip_, 0.8f);
  audio_.SetEffectsVolume(0.5f);
  // The effect keeps its own level of 0.8, so the new effects volume gives 0.8 x 0.5 = 0.4 rather
  // than scaling the earlier 0.64.
  EXPECT_NEAR(audio_.EffectVolumeOf(first), 0.4f, 1e-6);

  audio_.SetEffectsOn(false);
  // Started while effects are off: it is silent but still gets an id and keeps its level, which
  // yields 1 x 0.5 once they are switched on again.
  EffectId second = audio_.PlayEffect(blip_, 1);
  EXPECT_EQ(audio_.EffectVolumeOf(first), 0);
  EXPECT_EQ(audio_.EffectVolumeOf(second), 0);
  EXPECT_FALSE(audio_.IsEffectsOn());

  audio_.SetEffectsOn(true);
  EXPECT_NEAR(audio_.EffectVolumeOf(first), 0.4f, 1e-6);
  EXPECT_NEAR(audio_.EffectVolumeOf(second), 0.5f, 1e-6);
}

struct EndCase {
  float step;
  int frame;  // the frame whose Update ends the 0.2 s blip
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << "steps of " << c.step << " s"; }

class EffectEndTest : public AudioFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EffectEndTest, CompletionCallbackRunsOnceWhenTheLengthHasPassed) {
  int calls = 0;
  EffectId id = audio_.PlayEffect(blip_, 1, [&] { ++calls; });
  // Stops one update short of the ending frame. With steps of 0.05 s that is three updates, or
  // 0.15 s of the 0.2 s; with a step of 0.3 s the loop doesn't run at all.
  for (int frame = 1; frame < GetParam().frame; ++frame) audio_.Update(GetParam().step);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(audio_.IsEffectPlaying(id));

  audio_.Update(GetParam().step);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(audio_.IsEffectPlaying(id));
  // Goes on for another second to show that a finished effect doesn't call back again.
  Advance(1);
  EXPECT_EQ(calls, 1);
}

// 0.02f is a little less than 0.02: ten of them still end a 0.2 s clip.
INSTANTIATE_TEST_SUITE_P(Steps, EffectEndTest,
                         ::testing::Values(EndCase{0.02f, 10}, EndCase{1 / 60.0f, 12},
                                           EndCase{0.05f, 4}, EndCase{0.3f, 1}));

TEST_F(EffectTest, EffectsWaitWhileGameTimeStands) {
  bool ended = false;
  audio_.PlayEffect(blip_, 1, [&] { ended = true; });
  // Updates of zero length must not count as progress, however many there are.
  for (int i = 0; i < 100; ++i) audio_.Update(0);
  EXPECT_FALSE(ended);
}

TEST_F(EffectTest, CallbackMayPlayTheNextEffect) {
  EffectId next = kNoEffect;
  // The new effect is started from inside Update, while the manager is ending the old one. It must
  // then last a full clip length of its own, not end in the same update.
  audio_.PlayEffect(blip_, 1, [&] { next = audio_.PlayEffect(blip_, 1); });
  Advance(kBlipLength);
  ASSERT_NE(next, kNoEffect);
  EXPECT_TRUE(audio_.IsEffectPlaying(next));
  Advance(kBlipLength);
  EXPECT_FALSE(audio_.IsEffectPlaying(next));
}

TEST_F(EffectTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  bool secondRan = false;
  // The throwing effect is started first, so the other callback's run shows that the exception
  // didn't cut the update short.
  audio_.PlayEffect(blip_, 1, [] { throw std::runtime_error("boom"); });
  audio_.PlayEffect(blip_, 1, [&] { secondRan = true; });
  Advance(kBlipLength);
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "completion callback of sound effect 'blip' failed: boom"));
  EXPECT_TRUE(secondRan);
}

struct RepeatCase {
  int repeats;
  double endsAfter;  // game seconds; 0 for never
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.repeats << " repeats"; }

class RepeatTest : public AudioFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, PlaysTheClipThatManyTimes) {
  bool ended = false;
  EffectId id =
      audio_.PlayRepeatedEffect(blip_, 1, GetParam().repeats, false, [&] { ended = true; });
  // An endless effect has no end to wait for, so 10 s, fifty lengths of the clip, stands in for
  // never.
  double end = GetParam().endsAfter > 0 ? GetParam().endsAfter : 10;
  // One step short of the end, where the effect must still be playing; the next step is the one
  // that ends it.
  Advance(end - 0.05);
  EXPECT_TRUE(audio_.IsEffectPlaying(id));
  Advance(0.05);
  EXPECT_EQ(audio_.IsEffectPlaying(id), GetParam().endsAfter == 0);
  EXPECT_EQ(ended, GetParam().endsAfter > 0);
}

// Zero repeats still play the clip once, as one does; three last 3 x 0.2 = 0.6 s, and -1 goes on
// until stopped.
INSTANTIATE_TEST_SUITE_P(Counts, RepeatTest,
                         ::testing::Values(RepeatCase{0, 0.2}, RepeatCase{1, 0.2},
                                           RepeatCase{3, 0.6}, RepeatCase{-1, 0}));

TEST_F(EffectTest, SingleInstanceRepeatRenewsTheRunningOne) {
  EffectId first = audio_.PlayRepeatedEffect(blip_, 1, 2, true);
  Advance(0.3);
  // The running effect is reused: same id, new level, and its two repeats counted afresh from 0.3
  // s. It now ends at 0.3 + 0.4 = 0.7 s instead of 0.4 s, so it still plays at 0.65 s.
  EXPECT_EQ(audio_.PlayRepeatedEffect(blip_, 0.5f, 2, true), first);
  EXPECT_FLOAT_EQ(audio_.EffectVolumeOf(first), 0.5f);
  Advance(0.35);
  EXPECT_TRUE(audio_.IsEffectPlaying(first));
  Advance(0.05);
  EXPECT_FALSE(audio_.IsEffectPlaying(first));
}

TEST_F(EffectTest, OnlySingleInstanceRepeatsOfARepeatingClipShareAnEffect) {
  EffectId oneShot = audio_.PlayEffect(blip_, 1);
  EffectId repeat = audio_.PlayRepeatedEffect(blip_, 1, 3, true);
  // Without the single-instance flag a new effect starts, even though a single-instance repeat of
  // the same clip is running.
  EffectId second = audio_.PlayRepeatedEffect(blip_, 1, 3, false);
  EXPECT_NE(repeat, oneShot);
  EXPECT_NE(second, repeat);
  EXPECT_TRUE(audio_.IsEffectPlaying(oneShot));
  EXPECT_TRUE(audio_.IsEffectPlaying(repeat));
  EXPECT_TRUE(audio_.IsEffectPlaying(second));
}

TEST_F(EffectTest, StoppedEffectsAreDiscardedWithoutTheirCallback) {
  int calls = 0;
  EffectId loop = audio_.PlayRepeatedEffect(blip_, 1, -1, false, [&] { ++calls; });
  EffectId shot = audio_.PlayEffect(blip_, 1, [&] { ++calls; });
  EffectId other = audio_.PlayEffect(a_, 1, [&] { ++calls; });
  audio_.StopEffect(loop);
  EXPECT_FALSE(audio_.IsEffectPlaying(loop));
  EXPECT_TRUE(audio_.IsEffectPlaying(shot));
  audio_.StopAllEffects();
  EXPECT_FALSE(audio_.IsEffectPlaying(shot));
  EXPECT_FALSE(audio_.IsEffectPlaying(other));
  // Longer than a_, the longest clip used, so a callback that was merely delayed would have come
  // by now.
  Advance(kMusicLength + 1);
  EXPECT_EQ(calls, 0);
}

TEST_F(EffectTest, EffectsBeyondTheVoicesRunSilentlyAndStillCallBack) {
  // Two effects more than there are voices, yet only one warning is expected, not one for each.
  const int count = engine::EffectPlayer::kVoices + 2;
  int ended = 0;
  for (int i = 0; i < count; ++i) audio_.PlayEffect(blip_, 1, [&] { ++ended; });
  EXPECT_EQ(log_.CountOf(LogLevel::Warning), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning,
                            "all 32 effect voices are busy: 'blip' and later overflowing "
                            "effects play silently"));
  Advance(kBlipLength);
  // The voiceless effects keep time as the others do, so every callback has run after one clip
  // length.
  EXPECT_EQ(ended, count);
}

}  // namespace
}  // namespace audio_test

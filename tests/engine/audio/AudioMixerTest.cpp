/*
 * Checks the mixer's group volumes as snapshots blend them over game time. The fixture builds
 * three groups and two opposite snapshots, and the tests ask for a transition, step the mixer and
 * compare volumes along the way. Nothing here needs an audio device, since time passes only
 * through Update.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioMixer;

// Two music groups that snapshots switch between, and an effects group they leave alone.
class AudioMixerTest : public ::testing::Test {
 protected:
  AudioMixerTest() {
    music1_ = mixer_.AddGroup("Music1", 1);
    music2_ = mixer_.AddGroup("Music2", 0);
    fx_ = mixer_.AddGroup("Fx", 0.7f);
    mixer_.AddSnapshot("One", {{"Music1", 1}, {"Music2", 0}});
    mixer_.AddSnapshot("Two", {{"Music1", 0}, {"Music2", 1}});
  }

  void Advance(double seconds) {
    // Rounding matters: 0.15 / 0.05 comes out just under 3 in floating point.
    for (long i = std::lround(seconds / 0.05); i > 0; --i) mixer_.Update(0.05f);
  }
  void ExpectVolumes(float music1, float music2) {
    EXPECT_NEAR(mixer_.Volume(music1_), music1, 1e-5);
    EXPECT_NEAR(mixer_.Volume(music2_), music2, 1e-5);
    // No snapshot names Fx, so its volume must survive every transition exactly.
    EXPECT_FLOAT_EQ(mixer_.Volume(fx_), 0.7f);
  }

  AudioMixer mixer_;
  AudioMixer::GroupId music1_, music2_, fx_;
};

TEST_F(AudioMixerTest, SnapshotTransitionMovesLinearlyOnGameTime) {
  ASSERT_TRUE(mixer_.TransitionTo("Two", 0.5f));
  ExpectVolumes(1, 0);
  Advance(0.1);
  ExpectVolumes(0.8f, 0.2f);
  Advance(0.15);
  ExpectVolumes(0.5f, 0.5f);
  EXPECT_TRUE(mixer_.IsTransitioning());
  Advance(0.25);
  ExpectVolumes(0, 1);
  EXPECT_FALSE(mixer_.IsTransitioning());
}

TEST_F(AudioMixerTest, ANewTransitionStartsWhereTheLastOneGotTo) {
  mixer_.TransitionTo("Two", 0.5f);
  Advance(0.25);
  mixer_.TransitionTo("One", 0.5f);
  // The first change stopped halfway, at 0.5 and 0.5. Half of the second one covers half the way
  // from there to 1 and 0, giving 0.75 and 0.25.
  Advance(0.25);
  ExpectVolumes(0.75f, 0.25f);
}

TEST_F(AudioMixerTest, NoDurationSwitchesAtOnce) {
  mixer_.TransitionTo("Two", 0);
  ExpectVolumes(0, 1);
  EXPECT_FALSE(mixer_.IsTransitioning());
}

TEST_F(AudioMixerTest, SettingAGroupTakesItOutOfTheTransition) {
  mixer_.TransitionTo("Two", 0.5f);
  Advance(0.25);
  mixer_.SetVolume(music2_, 0.9f);
  // Music1 still finishes its way to 0, while Music2 keeps 0.9 instead of being carried on to the
  // snapshot's 1.
  Advance(0.25);
  EXPECT_NEAR(mixer_.Volume(music1_), 0, 1e-5);
  EXPECT_FLOAT_EQ(mixer_.Volume(music2_), 0.9f);
}

TEST_F(AudioMixerTest, UnknownSnapshotWarnsAndChangesNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(mixer_.TransitionTo("Three", 0.5f));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "audio mixer snapshot 'Three' does not exist"));
  // Runs past the 0.5 s asked for, so a change that had started anyway would show.
  Advance(1);
  ExpectVolumes(1, 0);
}

TEST_F(AudioMixerTest, BadDefinitionsAreRejectedNamingThem) {
  EXPECT_THROW(
      {
        try {
          mixer_.AddSnapshot("Three", {{"Music3", 1}});
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "audio mixer snapshot 'Three' names unknown group 'Music3'");
          // Rethrown so that the enclosing EXPECT_THROW still sees the exception and checks its
          // type.
          throw;
        }
      },
      std::invalid_argument);
  EXPECT_THROW(mixer_.AddGroup("Fx"), std::invalid_argument);
  EXPECT_THROW(mixer_.AddGroup(""), std::invalid_argument);
  // The name alone is enough for rejection: One exists already, even though this definition sets
  // no group.
  EXPECT_THROW(mixer_.AddSnapshot("One", {}), std::invalid_argument);
  EXPECT_THROW(mixer_.Volume(7), std::out_of_range);
  EXPECT_EQ(mixer_.FindGroup("Music2"), music2_);
  EXPECT_EQ(mixer_.FindGroup("music2"), std::nullopt);
}

TEST_F(AudioMixerTest, VolumesAreClampedToUnitRange) {
  mixer_.SetVolume(fx_, 3);
  EXPECT_FLOAT_EQ(mixer_.Volume(fx_), 1);
  // The starting volume given to AddGroup is clamped as well, here from -1 to 0.
  EXPECT_FLOAT_EQ(mixer_.Volume(mixer_.AddGroup("Loud", -1)), 0);
}

}  // namespace

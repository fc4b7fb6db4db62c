// The assists on the running player: the game speed, the forgiving jump and fewer flashes.
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "app/FramePacer.h"
#include "engine/tween/Tweener.h"
#include "game/core/Assists.h"
#include "game/world/CameraFollow.h"

namespace player_test {
namespace {

using game::Assists;
using game::AssistSet;

class PlayerAssistsTest : public PlayerTest {
 protected:
  // The assists are static and outlive the test's world, so the default set is put back here;
  // otherwise the next test would start with this one's speed or jump rule.
  ~PlayerAssistsTest() override { Assists::Set(AssistSet{}); }

  // Loads the run and steps until it plays, at whatever game speed is in force.
  void LoadUntilRunning() {
    LoadRun();
    // The limit turns a run that never starts into a failure instead of an endless loop.
    ASSERT_TRUE(StepUntil(
        [&] {
          return Manager().gameState == game::GameState::Playing &&
                 player->state == game::PlayerState::Running;
        },
        4 * kFps));
  }
};

struct Pace {
  // At 0.8 speed one real second holds 0.8 s of game time, so this drops to 0.8 of the normal pace
  // while perGameSecond stays the same.
  float perRealSecond;  // units per second of unscaled time
  float perGameSecond;  // units per second of game time
};

// Two seconds of a 48 Hz display after one second of running to reach full speed.
Pace MeasurePace(engine::World& world, game::PlayerController& player,
                 const std::function<void(int)>& step) {
  // Turns each 1/48 s of display time into the number of fixed steps to run, so display frames and
  // steps need not line up.
  app::FramePacer pacer(engine::kFixedStep);
  auto display = [&](int frames) {
    for (int i = 0; i < frames; ++i) step(pacer.Advance(1.0 / 48));
  };
  display(48);
  const float x0 = player.transform().position().x;
  // Both clocks are used as differences from here, so loading and the first second drop out.
  const double real0 = world.time().unscaledTime, game0 = world.time().time;
  display(2 * 48);
  const float dx = player.transform().position().x - x0;
  return {static_cast<float>(dx / (world.time().unscaledTime - real0)),
          static_cast<float>(dx / (world.time().time - game0))};
}

TEST_F(PlayerAssistsTest, At80PercentTheRunnerCovers08OfTheDistancePerRealSecond) {
  Pace paces[2];
  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow);
    Assists::Set(AssistSet{.slowSpeed = slow});
    Restart();
    LoadUntilRunning();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), slow ? 0.8f : 1.0f);
    paces[slow] = MeasurePace(*world, *player, [this](int steps) { Step(steps); });
  }
  // Without this, two runners standing still would pass both comparisons.
  ASSERT_GT(paces[0].perRealSecond, 1);
  EXPECT_NEAR(paces[1].perRealSecond, 0.8f * paces[0].perRealSecond, 0.01f);
  EXPECT_NEAR(paces[1].perGameSecond, paces[0].perGameSecond, 0.01f);
}

// The pause's 0 wins over a change of assists. The set chosen meanwhile takes effect on resuming,
// giving 1 and not the 0.8 in force before the pause.
TEST_F(PlayerAssistsTest, TheGameSpeedAppliesAtOnceAndAfterAPause) {
  LoadUntilRunning();
  Assists::Set(AssistSet{.slowSpeed = true});
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f) << "while playing";
  Manager().PauseForWindow();
  Assists::Set(AssistSet{});
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "the pause holds";
  Manager().ResumeAfterWindows();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "the speed chosen while paused";
  EXPECT_TRUE(Manager().AssistsUsed().slowSpeed) << "the run keeps its mark";
}

TEST_F(PlayerAssistsTest, FewerFlashesLeavesNoShakeNoFlashAndASlowFade) {
  for (const bool fewer : {false, true}) {
    SCOPED_TRACE(fewer);
    Assists::Set(AssistSet{.fewerFlashes = fewer});
    Restart();
    LoadUntilRunning();
    engine::Transform& camera = game::CameraFollow::Instance->MyCamera().transform();
    auto& tweens = engine::Tweener::Of(*world);
    player->ApplyDamage(10);
    const float start = Now();
    bool shook = false, flashed = false;
    float lowestAlpha = 1, steepest = 0, lastAlpha = 1;
    // The template's blink lasts about 1.2 s, so the loop samples all of it. A shake or a flash
    // counts if a single frame shows it.
    while (Now() - start < 1.2f) {
      Step();
      shook |= tweens.IsTweening(camera);
      flashed |= player->mySpriteRenderer->material == player->damagedMaterial;
      const float alpha = player->mySpriteRenderer->color.a;
      lowestAlpha = std::min(lowestAlpha, alpha);
      // The largest change between two frames: a hard switch from 1 to 0.4 would give 0.6, far
      // over the 0.05 allowed to a fade.
      steepest = std::max(steepest, std::abs(alpha - lastAlpha));
      lastAlpha = alpha;
    }
    EXPECT_EQ(shook, !fewer);
    EXPECT_EQ(flashed, !fewer);
    EXPECT_EQ(player->mySpriteRenderer->color.a, 1) << "the look comes back";
    if (fewer) {
      EXPECT_NEAR(lowestAlpha, 0.4f, 0.02f) << "one dip";
      EXPECT_LT(steepest, 0.05f) << "a fade, not a blink";
    }
  }
}

TEST_F(PlayerAssistsTest, TheForgivingJumpTakesAnEarlierPressBeforeLanding) {
  // The template's times, then the assist's: a press 0.2 s before landing jumps only with it.
  for (const bool forgiving : {false, true}) {
    SCOPED_TRACE(forgiving);
    Assists::Set(AssistSet{.forgivingJump = forgiving});
    Restart();
    LoadUntilRunning();
    // If the template's buffer were as long as the assist's, both cases would jump and the
    // comparison would say nothing.
    ASSERT_LT(player->jumpBufferTime, game::kForgivingJumpBuffer);
    Tap(SDLK_SPACE);
    ASSERT_TRUE(StepUntil([&] { return mover->Speed().y < 0; }, 3 * kFps)) << "falling";
    // Near enough to the floor to land within the assist's buffer, yet too far for the template's.
    ASSERT_TRUE(StepUntil([&] { return Feet() < kFloorY + 1.2f; }, 3 * kFps));
    const float jumped = player->lastJumpTime;
    Tap(SDLK_SPACE);  // too early for the template's buffer
    ASSERT_TRUE(StepUntil([&] { return mover->State().IsGrounded(); }, 3 * kFps));
    Step(3);
    EXPECT_EQ(player->lastJumpTime > jumped, forgiving);
  }
}

}  // namespace
}  // namespace player_test

/*
 * Drives tweens through a stepped world and checks when they start, what they write and how they
 * end. A tween reads its start value through a getter, writes through a setter on each frame it
 * runs, and is bound to a target whose end or whose Kill stops it. The fixture's value and
 * completions record the writes and the callbacks, so most tests set up a tween, step a counted
 * number of frames and compare both. Unless a test sets another step, 60 frames make one second,
 * so 0.5 s is 30 frames.
 */
#include <cmath>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LogLevel;
using engine::Vector3;
using tween_test::TweenTest;

// Frame rates whose summed float steps fall short of, hit or pass the duration.
class FrameRateTest : public TweenTest, public testing::WithParamInterface<int> {};

TEST_P(FrameRateTest, ReachesItsValueExactlyAtItsDurationAndCompletesOnce) {
  const int rate = GetParam();
  world->time().fixedStep = 1.0f / static_cast<float>(rate);
  TweenValue(10, 0.5f).SetEase(Ease::Linear);
  Step(rate / 2 - 1);
  EXPECT_NEAR(value, 10.0f * static_cast<float>(rate / 2 - 1) / static_cast<float>(rate / 2),
              1e-4f);
  EXPECT_EQ(completions, 0);
  Step();
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  value = 3;  // the finished tween no longer writes
  Step(10);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(StepsPerSecond, FrameRateTest, testing::Values(60, 50, 30, 144));

// Fades from a frame hook as the game does, noting the game time of the call and of the end.
class Fader : public engine::Behaviour {
 public:
  void Update() override {
    // calledAt starts below zero and is set once, so later frames do not start further tweens.
    if (calledAt >= 0) return;
    calledAt = engine::Time::time();
    engine::Tweener::Of(world())
        .To(
            *this, [this] { return alpha; }, [this](float a) { alpha = a; }, 1.7f, 2)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([this] { completedAt = engine::Time::time(); });
  }
  float alpha = 0;
  float calledAt = -1;
  float completedAt = -1;
};

TEST_F(TweenTest, ATweenMadeDuringAFrameEndsItsDelayAndDurationLaterInGameTime) {
  Fader& fader = target.AddComponent<Fader>();
  // The call falls on frame 1, the 0.5 s delay takes frames 2 to 31 and the 2 s fade frames 32 to
  // 151. After 30 frames the delay is still on; after 150 the fade lacks one frame, and the next
  // Step ends it 2.5 s after the call.
  Step(30);  // the call comes on the first frame; its delay runs from the second
  EXPECT_EQ(fader.alpha, 0.0f);
  Step(120);
  EXPECT_LT(fader.completedAt, 0.0f);
  Step();
  EXPECT_EQ(fader.alpha, 1.7f);
  EXPECT_NEAR(fader.completedAt - fader.calledAt, 2.5f, 1e-4f);
}

TEST_F(TweenTest, EasesOutQuadUnlessToldOtherwise) {
  TweenValue(10, 1);
  Step(30);
  // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, hence 7.5 of 10; a linear tween would be
  // at 5.
  EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, ReadsItsStartValueWhenItsDelayIsOver) {
  TweenValue(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Step(15);
  EXPECT_EQ(value, 0.0f);
  value = 4;  // changed during the delay: the tween starts from here
  // Frame 60 in all: 30 frames of delay and 30 of the 60 frames of the tween.
  Step(45);
  EXPECT_NEAR(value, 7.0f, 1e-4f);  // halfway from 4 to 10
  Step(29);
  EXPECT_EQ(completions, 0);
  Step();  // delay and duration: 1.5 s
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeTweensFreeze) {
  float unscaledValue = 0;
  int unscaledCompletions = 0;
  TweenValue(1, 0.5f);
  // This tween differs from the one above only in SetUpdate, which takes it off the scaled game
  // time. Its lambdas refer to locals of the test, so it has to end before they go out of scope.
  tweener()
      .To(
          target, [&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1, 0.5f)
      .SetUpdate()
      .OnComplete([&] { ++unscaledCompletions; });
  world->time().timeScale = 0;
  Step(30);
  EXPECT_EQ(unscaledValue, 1.0f);
  EXPECT_EQ(unscaledCompletions, 1);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(completions, 0);
  // The frozen tween has used up none of its 0.5 s, so it needs all 30 frames from here.
  world->time().timeScale = 1;
  Step(30);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AKilledTweenStaysWhereItWasAndDoesNotComplete) {
  engine::GameObject& other = world->CreateGameObject("Other");
  TweenValue(10, 1).SetEase(Ease::Linear);
  tweener().ToLocalPosition(other.transform(), {1, 2, 3}, 1);
  Step(30);
  // Counts just the float tween: the position tween belongs to another object and must reach its
  // end below.
  EXPECT_EQ(tweener().Kill(target), 1);
  EXPECT_FALSE(tweener().IsTweening(target));
  const float stopped = value;
  EXPECT_NEAR(stopped, 5.0f, 1e-4f);
  Step(60);
  EXPECT_EQ(value, stopped);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(other.transform().localPosition(), (Vector3{1, 2, 3}));  // other targets go on
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndsAndCallsBackOnce) {
  // The end value is written although the start value was never read, since the delay has 110
  // frames to go at the kill.
  TweenValue(10, 1).SetDelay(2);  // still waiting: completes all the same
  tweener().ToLocalScale(target.transform(), 2, 1);
  Step(10);
  EXPECT_TRUE(tweener().IsTweening(target.transform()));
  // Both tweens count, the float one bound to the object and the scale one made through its
  // transform.
  EXPECT_EQ(tweener().Kill(target, true), 2);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(target.transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(completions, 1);
  // Delay and duration come to 180 frames, so a tween that had survived the kill would call back a
  // second time within these 200.
  Step(200);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AHandleKillsOnlyItsOwnTweenAndGoesStaleWhenItEnds) {
  engine::TweenHandle first = TweenValue(1, 0.1f);
  Step(6);
  EXPECT_FALSE(first.IsActive());
  engine::TweenHandle second = TweenValue(5, 0.5f);  // may reuse the first one's storage
  // Calls on a stale handle must do nothing, even if its storage now serves the second tween. A
  // Kill that got through would leave value short of 5, and a delay of 10 s would keep the second
  // tween from finishing in 30 frames.
  first.Kill();
  first.SetDelay(10);
  EXPECT_TRUE(second.IsActive());
  Step(30);
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(completions, 2);
}

// Counts the setter calls; the setter never touches the target itself.
class Probe : public engine::Behaviour {};

// The ways a target can end under a running tween; each one is turned into the matching
// TweenTarget and the matching act in the test.
enum class Ending { DestroyObject, DestroyComponent, TokenDies };

class DestroyedTargetTest : public TweenTest, public testing::WithParamInterface<Ending> {};

TEST_P(DestroyedTargetTest, EndsSilently) {
  Probe& probe = target.AddComponent<Probe>();
  auto token = std::make_shared<engine::LifeToken>();
  const engine::TweenTarget owner = GetParam() == Ending::DestroyComponent
                                        ? engine::TweenTarget(probe)
                                    : GetParam() == Ending::TokenDies ? engine::TweenTarget(token)
                                                                      : engine::TweenTarget(target);
  int writes = 0;
  tweener()
      .To(
          owner, [] { return 0.0f; }, [&](float) { ++writes; }, 1, 1)
      .OnComplete([&] { ++completions; });
  Step(10);
  switch (GetParam()) {
    case Ending::DestroyObject:
      world->Destroy(target);
      break;
    case Ending::DestroyComponent:
      world->Destroy(probe);
      break;
    case Ending::TokenDies:
      // The test still holds the shared pointer, so it is the flag that ends the tween, not the
      // token's release.
      token->alive = false;
      break;
  }
  Step();  // destruction takes effect at the end of this frame
  // Taken after the Step, because an object or component destroyed above may still be written to
  // during that frame.
  const int writesBefore = writes;
  EXPECT_FALSE(tweener().IsTweening(owner));
  Step(120);
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, DestroyedTargetTest,
                         testing::Values(Ending::DestroyObject, Ending::DestroyComponent,
                                         Ending::TokenDies));

TEST_F(TweenTest, AlphaKeepsTheColourAndIsNotClamped) {
  Color overlay{0.2f, 0.4f, 0.6f, 0};
  // Only the alpha is animated; the other channels come from the getter on each write, so the red
  // set halfway survives. Alpha passes 1 on its way: 0.85 at half time, 1.7 at the end.
  tweener()
      .ToAlpha(
          target, [&] { return overlay; }, [&](Color c) { overlay = c; }, 1.7f, 2)
      .SetEase(Ease::Linear)
      .OnComplete([&] { ++completions; });
  Step(60);
  EXPECT_NEAR(overlay.a, 0.85f, 1e-4f);
  overlay.r = 0.9f;  // a colour change during the fade is kept
  Step(60);
  EXPECT_EQ(overlay, (Color{0.9f, 0.4f, 0.6f, 1.7f}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ColourAndPositionLandExactlyOnTheirTargets) {
  Color tint = Color::white();
  const Color goal{0.3f, 0.1f, 0.7f, 0.45f};
  tweener()
      .ToColor(
          target, [&] { return tint; }, [&](Color c) { tint = c; }, goal, 0.7f)
      .SetEase(Ease::InOutQuad);
  tweener().ToLocalPosition(target.transform(), {0.3f, -800.1f, 0.7f}, 0.7f).SetEase(Ease::OutBack);
  // 0.7 s are 42 frames, so this is the middle. The goals have no exact float form; the
  // comparisons after frame 42 pass only if the final write gives the goal itself and not a
  // rounded blend.
  Step(21);
  EXPECT_NE(tint, goal);
  Step(21);
  EXPECT_EQ(tint, goal);
  EXPECT_EQ(target.transform().localPosition(), (Vector3{0.3f, -800.1f, 0.7f}));
}

TEST_F(TweenTest, BackOutScaleOvershootsThenSettlesAtItsTarget) {
  target.transform().SetLocalScale(Vector3::zero());
  tweener().ToLocalScale(target.transform(), 1, 0.3f).SetEase(Ease::OutBack).SetUpdate();
  float largest = 0;
  // The 18 frames are the full 0.3 s. The peak lies between the ends, so it has to be collected on
  // the way.
  for (int i = 0; i < 18; ++i) {
    Step();
    largest = std::max(largest, target.transform().localScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  EXPECT_EQ(target.transform().localScale(), Vector3::one());
}

TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
  // OnComplete holds one callback, so this one takes the place of the counter set by TweenValue.
  // The inner tween keeps its counter.
  TweenValue(10, 0.5f).OnComplete([&] { TweenValue(0, 0.5f); });
  Step(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(tweener().IsTweening(target));
  Step(30);  // made during frame 30, the second tween runs from frame 31
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(completions, 1);  // the first tween's counter was replaced by the chaining callback
}

TEST_F(TweenTest, ErrorsEndOnlyTheTweenThatRaisedThem) {
  // All three tweens share one target, so an error that ended tweens by target would also stop the
  // healthy one, which must still reach 1 and complete.
  tweener().To(
      target, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1);
  tweener()
      .To(
          target, [] { return 0.0f; }, [](float) {}, 1, 0.5f)
      .OnComplete([] { throw std::runtime_error("callback broke"); });
  TweenValue(1, 0.5f);
  Step(30);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in a float tween: setter broke"));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "Exception in the completion callback of a float tween: callback broke"));
  EXPECT_EQ(log.CountOf(LogLevel::Error), 2);  // the broken setter ran once, then its tween ended
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweener().IsTweening(target));
}

TEST_F(TweenTest, BadArgumentsAreRefused) {
  // A null token is refused when the tween is made, unlike a token that dies later, which ends its
  // tween silently.
  EXPECT_THROW(tweener().To(
                   std::shared_ptr<engine::LifeToken>(), [] { return 0.0f; }, [](float) {}, 1, 1),
               engine::MissingReferenceError);
  // NaN is refused as a duration and as a delay, while a negative delay is accepted and the tween
  // ends after its plain 30 frames.
  EXPECT_THROW(TweenValue(1, std::nanf("")), std::invalid_argument);
  EXPECT_THROW(TweenValue(1, 1).SetDelay(std::nanf("")), std::invalid_argument);
  TweenValue(1, 0.5f).SetDelay(-3);  // counts as no delay
  Step(30);
  EXPECT_EQ(completions, 1);
}

}  // namespace

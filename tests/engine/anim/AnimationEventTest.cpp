/*
 * Checks when animation events fire and what reaches the component that receives them. The fixture
 * registers a probe's methods as named operations; each clip's JSON names one, and the animator
 * calls it on the probe added to the same object. Tests step the world, or advance the animator
 * directly, then read what the probe or the log recorded.
 */
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/core/data/Registry.h"

namespace anim_test {
namespace {

// Records the game time of each call of its operations.
class EventProbe : public engine::Behaviour {
 public:
  void OnStep() { steps.push_back(world().time().time); }
  void OnEnd() { ends++; }
  void Fail() { throw std::runtime_error("probe failed"); }
  void OnNamed(const std::string& name) { names.push_back(name); }
  std::vector<double> steps;
  int ends = 0;
  std::vector<std::string> names;
};

class AnimationEventTest : public AnimTest {
 protected:
  AnimationEventTest() {
    engine::Registry::Get()
        .Component<EventProbe>("EventProbe")
        .Operation("OnStep", &EventProbe::OnStep)
        .Operation("OnEnd", &EventProbe::OnEnd)
        .Operation("Fail", &EventProbe::Fail)
        .Operation("OnNamed", &EventProbe::OnNamed);
  }
  EventProbe& Probe(engine::Animator& a) { return a.gameObject().AddComponent<EventProbe>(); }
};

TEST_F(AnimationEventTest, LoopingEventsFireOncePerLoopAtTheirTimes) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Run", "clip": {"length": 0.5,
    "events": [{"time": 0, "function": "OnEnd"}, {"time": 0.25, "function": "OnStep"}]}}]})");
  EventProbe& probe = Probe(a);
  // OnEnd sits at time 0, so it fires at 0, 0.5 and 1.0 s; OnStep fires at 0.25, 0.75 and 1.25 s.
  // An event fires on the frame that passes it, hence the tolerance of one frame below.
  Step(80);  // 1.33 s: into the third loop
  EXPECT_EQ(probe.ends, 3);
  ASSERT_EQ(probe.steps.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(probe.steps[i], 0.25 + 0.5 * i, 1.0 / 60 + 1e-6);
}

TEST_F(AnimationEventTest, OneLargeStepStillFiresEachPassedEvent) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Run", "clip": {"length": 0.5,
    "events": [{"time": 0.25, "function": "OnStep"}]}}]})");
  EventProbe& probe = Probe(a);
  // One step of 1.3 s passes 0.25, 0.75 and 1.25 s; the next would be 1.75 s.
  a.Advance(1.3f);
  EXPECT_EQ(probe.steps.size(), 3u);
}

TEST_F(AnimationEventTest, EndEventOfAClipThatDoesNotLoopFiresOnce) {
  // Two frames at 4 per second make the clip 0.5 s long, so the event lies exactly on its end. 25
  // steps reach about 0.42 s, and the 60 after them run well past a second length.
  engine::Animator& a =
      Animated(R"({"states": [{"name": "Die", "clip": {"frames": ["s/0", "s/1"], "frameRate": 4,
    "loop": false, "events": [{"time": 0.5, "function": "OnEnd"}]}}]})");
  EventProbe& probe = Probe(a);
  Step(25);
  EXPECT_EQ(probe.ends, 0);
  Step(60);
  EXPECT_EQ(probe.ends, 1);
}

TEST_F(AnimationEventTest, EventsWithoutAReceiverAreReportedOnce) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Run", "clip": {"length": 0.1,
    "events": [{"time": 0.05, "function": "OnShoot"}]}}]})");
  Probe(a);
  // One second is about ten loops of 0.1 s, so the event comes up repeatedly but may log only one
  // error.
  Step(60);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "operation 'OnShoot'"), 1);
}

TEST_F(AnimationEventTest, AFailingReceiverIsLoggedAndTheAnimationGoesOn) {
  engine::Animator& a = Animated(R"({"parameters": [{"name": "go", "type": "Trigger"}],
    "states": [{"name": "A", "clip": {"length": 0.1, "events": [{"time": 0.05, "function": "Fail"}]}},
               {"name": "B", "clip": {"length": 1}}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go"}]}]})");
  Probe(a);
  Step(10);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "probe failed"));
  // Reaching B shows that the animator still evaluates transitions after the exception.
  a.SetTrigger("go");
  Step(1);
  EXPECT_EQ(a.CurrentStateName(), "B");
}

}  // namespace
}  // namespace anim_test

namespace anim_test {
namespace {

TEST_F(AnimationEventTest, AnEventPassesItsStringToAnOperationTakingOne) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Run", "clip": {"length": 0.5,
    "loop": false, "events": [{"time": 0.1, "function": "OnNamed", "string": "charge"},
                              {"time": 0.2, "function": "OnNamed"}]}}]})");
  EventProbe& probe = Probe(a);
  Step(30);
  // An event without a string passes an empty one.
  EXPECT_EQ(probe.names, (std::vector<std::string>{"charge", ""}));
}

// The wrong type is rejected while the controller loads, before any step.
TEST_F(AnimationEventTest, AStringOnAnEventMustBeAString) {
  EXPECT_THROW(Animated(R"({"states": [{"name": "Run", "clip": {"length": 0.5,
    "events": [{"time": 0.1, "function": "OnNamed", "string": 3}]}}]})"),
               engine::LoadError);
}

}  // namespace
}  // namespace anim_test

/*
 * Checks when an animator changes state: the comparison modes of conditions, triggers, exit times,
 * transitions from any state, and direct calls to Play. Controllers are given as JSON; a test sets
 * parameters, advances time and then reads the name of the current state. Setting a parameter does
 * not switch anything by itself, since transitions are evaluated when the animator advances,
 * whereas Play takes effect at once. Parameters keep their values between calls, except triggers,
 * which the transition using them resets.
 */
#include <functional>

#include "AnimFixture.h"

namespace anim_test {
namespace {

// Two looping states and one transition A -> B guarded by `condition`.
std::string TwoStates(const std::string& parameters, const std::string& condition) {
  // The parameters are a complete JSON array, but the condition is placed inside brackets already
  // here, so several conditions can be passed separated by commas.
  return R"({"parameters": )" + parameters + R"(,
    "states": [{"name": "A", "clip": {"frames": ["s/a"], "frameRate": 1}},
               {"name": "B", "clip": {"frames": ["s/b"], "frameRate": 1}}],
    "transitions": [{"from": "A", "to": "B", "conditions": [)" +
         condition + "]}]}";
}

// One condition, the parameters it refers to, a change to make and whether that change leads to B.
struct ConditionCase {
  const char* name;
  const char* parameters;
  const char* condition;
  // Runs between two advances, so its effect is seen only in the second.
  std::function<void(engine::Animator&)> set;
  bool switches;
};

class ConditionTest : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

// The first advance shows that the starting values do not satisfy the condition, so a later switch
// can only come from the change made by the case.
TEST_P(ConditionTest, SwitchesOnlyWhenTheConditionHolds) {
  const ConditionCase& c = GetParam();
  engine::Animator& a = Animated(TwoStates(c.parameters, c.condition));
  a.Advance(0.1f);
  ASSERT_EQ(a.CurrentStateName(), "A");
  c.set(a);
  a.Advance(0.1f);
  EXPECT_EQ(a.CurrentStateName(), c.switches ? "B" : "A");
}

// A Float starts at 0, and the thresholds 0.1 and -0.1 lie on either side of it, so neither
// condition holds until the value is set.
const char* const kSpeed = R"([{"name": "speed", "type": "Float"}])";
const char* const kGreater = R"({"parameter": "speed", "mode": "Greater", "threshold": 0.1})";
const char* const kLess = R"({"parameter": "speed", "mode": "Less", "threshold": -0.1})";
// True from the start, because the cases using it wait for the mode "False", which an unset Bool
// would satisfy right away.
const char* const kGrounded = R"([{"name": "grounded", "type": "Bool", "default": true}])";
const char* const kLane = R"([{"name": "lane", "type": "Int"}])";

// Comparisons are strict: 0.1 is not Greater than a threshold of 0.1. A condition without a mode
// asks a Bool to be true or a Trigger to be set. In WrongTypeIgnored the Float stays at 0 after
// the refused SetBool, so A stays current.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(
        ConditionCase{"FloatAbove", kSpeed, kGreater,
                      [](engine::Animator& a) { a.SetFloat("speed", 0.2f); }, true},
        ConditionCase{"FloatAtThreshold", kSpeed, kGreater,
                      [](engine::Animator& a) { a.SetFloat("speed", 0.1f); }, false},
        ConditionCase{"FloatBelow", kSpeed, kLess,
                      [](engine::Animator& a) { a.SetFloat("speed", -0.5f); }, true},
        ConditionCase{"FloatNotBelow", kSpeed, kLess,
                      [](engine::Animator& a) { a.SetFloat("speed", 0.0f); }, false},
        ConditionCase{"BoolFalse", kGrounded, R"({"parameter": "grounded", "mode": "False"})",
                      [](engine::Animator& a) { a.SetBool("grounded", false); }, true},
        ConditionCase{"BoolStillTrue", kGrounded, R"({"parameter": "grounded", "mode": "False"})",
                      [](engine::Animator& a) { a.SetBool("grounded", true); }, false},
        ConditionCase{"BoolTrueByDefaultMode", R"([{"name": "died", "type": "Bool"}])",
                      R"({"parameter": "died"})",
                      [](engine::Animator& a) { a.SetBool("died", true); }, true},
        ConditionCase{"IntEquals", kLane,
                      R"({"parameter": "lane", "mode": "Equals", "threshold": 2})",
                      [](engine::Animator& a) { a.SetInteger("lane", 2); }, true},
        ConditionCase{"IntNotEqual", kLane,
                      R"({"parameter": "lane", "mode": "NotEqual", "threshold": 0})",
                      [](engine::Animator& a) { a.SetInteger("lane", 0); }, false},
        ConditionCase{"Trigger", R"([{"name": "attacking", "type": "Trigger"}])",
                      R"({"parameter": "attacking"})",
                      [](engine::Animator& a) { a.SetTrigger("attacking"); }, true},
        ConditionCase{"TriggerReset", R"([{"name": "attacking", "type": "Trigger"}])",
                      R"({"parameter": "attacking"})",
                      [](engine::Animator& a) {
                        a.SetTrigger("attacking");
                        // Withdraws the trigger before any advance has seen it, so nothing is left
                        // to fire.
                        a.ResetTrigger("attacking");
                      },
                      false},
        // A parameter of another type is refused (and reported) rather than coerced.
        ConditionCase{"WrongTypeIgnored", kSpeed, kGreater,
                      [](engine::Animator& a) { a.SetBool("speed", true); }, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) {
      return std::string(info.param.name);
    });

// The speed condition holds from the first advance, but B is reached only after grounded is set
// too.
TEST_F(AnimTest, AllConditionsOfATransitionMustHold) {
  engine::Animator& a = Animated(
      TwoStates(R"([{"name": "speed", "type": "Float"}, {"name": "grounded", "type": "Bool"}])",
                R"({"parameter": "speed", "mode": "Greater", "threshold": 0.1},
                                              {"parameter": "grounded"})"));
  a.SetFloat("speed", 1);
  a.Advance(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "A");
  a.SetBool("grounded", true);
  a.Advance(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "B");
}

TEST_F(AnimTest, AnyStateTransitionWinsAndDoesNotRestartItsOwnState) {
  engine::Animator& a = Animated(
      R"({"parameters": [{"name": "speed", "type": "Float"}, {"name": "died", "type": "Bool"}],
    "states": [{"name": "Idle", "clip": {"frames": ["s/i"]}}, {"name": "Run", "clip": {"frames": ["s/r"]}},
               {"name": "Die", "clip": {"frames": ["s/d0", "s/d1"], "frameRate": 2, "loop": false}}],
    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.1}]},
                    {"from": "AnyState", "to": "Die", "conditions": [{"parameter": "died"}]}]})");
  // Both transitions are now possible from Idle. The one from AnyState wins although it is listed
  // second.
  a.SetFloat("speed", 1);
  a.SetBool("died", true);
  a.Advance(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  // Die lasts 2 / 2 = 1 s, so half a second is 0.5 of it. The parameter stays true throughout; if
  // the transition could enter the state it is already in, the time would keep falling back to 0.
  // The advance that entered Die does not count towards its time.
  Run(a, 0.5);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 0.02f)
      << "the state kept running instead of restarting every frame";
}

// Shot lasts 2 / 4 = 0.5 s and an exit time of 1 means its whole length. The calls reach 0.45 s
// (0.9), 0.49 s (0.98) and 0.51 s, and only the last is past the end. With no conditions, time
// alone decides.
TEST_F(AnimTest, ExitTimeWaitsForTheNormalizedTime) {
  engine::Animator& a = Animated(R"({
    "states": [{"name": "Shot", "clip": {"frames": ["s/0", "s/1"], "frameRate": 4, "loop": false}},
               {"name": "Run", "clip": {"frames": ["s/r"]}}],
    "transitions": [{"from": "Shot", "to": "Run", "exitTime": 1}]})");
  Run(a, 0.45);
  EXPECT_EQ(a.CurrentStateName(), "Shot");
  EXPECT_NEAR(a.NormalizedTime(), 0.9f, 0.01f);
  a.Advance(0.04f);
  EXPECT_EQ(a.CurrentStateName(), "Shot");
  a.Advance(0.02f);
  EXPECT_EQ(a.CurrentStateName(), "Run");
}

TEST_F(AnimTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  engine::Animator& a = Animated(R"({"parameters": [{"name": "attacking", "type": "Trigger"}],
    "states": [{"name": "Run", "clip": {"frames": ["s/r"]}},
               {"name": "Shoot", "clip": {"frames": ["s/0", "s/1"], "frameRate": 10, "loop": false}},
               {"name": "Jump", "clip": {"frames": ["s/j"]}}],
    "transitions": [{"from": "Run", "to": "Shoot", "conditions": [{"parameter": "attacking"}]},
                    {"from": "Shoot", "to": "Run", "exitTime": 1}]})");
  a.Play("Jump");  // no transition out of Jump uses the trigger: it waits
  a.SetTrigger("attacking");
  Run(a, 0.1);
  EXPECT_EQ(a.CurrentStateName(), "Jump");
  // The trigger set during Jump is still waiting, so the next advance leaves for Shoot without a
  // new SetTrigger.
  a.Play("Run");
  a.Advance(0.02f);
  EXPECT_EQ(a.CurrentStateName(), "Shoot");
  Run(a, 0.25);  // Shoot ends and goes back to Run, which must not shoot again
  EXPECT_EQ(a.CurrentStateName(), "Run");
  // A trigger that was not used up would start Shoot again within this half second.
  Run(a, 0.5);
  EXPECT_EQ(a.CurrentStateName(), "Run");
}

// "defaultState" replaces the usual start in the first listed state, and the name can be read
// before any advance. An unknown name is logged and leaves the current state alone.
TEST_F(AnimTest, PlaySwitchesAtOnceAndUnknownStatesAreReported) {
  engine::Animator& a = Animated(R"({"states": [{"name": "Idle", "clip": {"frames": ["s/i"]}},
                                                {"name": "Run", "clip": {"frames": ["s/r"]}}], "defaultState": "Run"})");
  EXPECT_EQ(a.CurrentStateName(), "Run");
  a.Play("Idle");
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  a.Play("Fly");
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "has no state 'Fly'"));
}

// Five writes and one read of the misspelt name give a single log entry, so a mistake repeated
// every frame does not flood the log. The read falls back to 0.
TEST_F(AnimTest, UnknownParametersAreReportedOncePerName) {
  engine::Animator& a = Animated(TwoStates(kSpeed, kGreater));
  for (int i = 0; i < 5; ++i) a.SetFloat("sped", 1);
  EXPECT_FLOAT_EQ(a.GetFloat("sped"), 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "has no parameter 'sped'"), 1);
}

}  // namespace
}  // namespace anim_test

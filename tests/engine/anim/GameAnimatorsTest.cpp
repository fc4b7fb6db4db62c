// The game's own controllers and the animation demo scene, loaded from the game's assets.
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"

namespace anim_test {
namespace {

using Type = engine::AnimatorParameterType;

// Swaps the fixture's asset folder for the game's own, so these tests depend on the shipped files
// and can fail after an asset edit with no code change.
class GameAnimatorsTest : public AnimTest {
 protected:
  // The AnimTest constructor has already run, so this root replaces the one in use until then. The
  // settings are reloaded after the root is set, so that they are not left over from the earlier
  // folder.
  GameAnimatorsTest() {
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
    engine::ProjectSettings::Reload();
  }
};

// A controller asset, a parameter it must declare and the type it must have.
struct Parameter {
  const char* controller;
  const char* name;
  Type type;
};

class GameParameterTest : public GameAnimatorsTest,
                          public ::testing::WithParamInterface<Parameter> {};

// Parameters are looked up by name at run time, so renaming one in an asset still compiles. The
// type matters as much as the name: a setter of another type is refused, and the animation would
// simply not react.
TEST_P(GameParameterTest, ControllerHasTheParameterTheGameSets) {
  auto controller = engine::Assets::Get().Load<engine::AnimatorController>(GetParam().controller);
  const int index = controller->FindParameter(GetParam().name);
  // FindParameter gives a negative index for an unknown name; stopping here keeps it from being
  // used as a subscript.
  ASSERT_GE(index, 0);
  EXPECT_EQ(controller->parameters[index].type, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Characters, GameParameterTest,
                         ::testing::Values(Parameter{"runner", "horizontal_speed", Type::Float},
                                           Parameter{"runner", "vertical_speed", Type::Float},
                                           Parameter{"runner", "grounded", Type::Bool},
                                           Parameter{"runner", "died", Type::Bool},
                                           Parameter{"runner", "attacking", Type::Trigger},
                                           Parameter{"bouncer", "horizontal_speed", Type::Float},
                                           Parameter{"bouncer", "tackling", Type::Bool},
                                           Parameter{"truck", "horizontal_speed", Type::Float},
                                           Parameter{"truck", "crashed", Type::Bool},
                                           Parameter{"helicopter", "crashed", Type::Bool}));

// Stands in for the player's behaviour: records the animation hooks in the order they arrive.
class HookRecorder : public engine::Behaviour {
 public:
  // Keeps repeats as well as order, which the test needs because "running" is expected twice.
  std::vector<std::string> calls;
  void Idle() { calls.push_back("idle"); }
  void Running() { calls.push_back("running"); }
  void Charge() { calls.push_back("charge"); }
  void Shot() { calls.push_back("shot"); }
  void Died() { calls.push_back("died"); }
};

// Drives the runner from idle through running, an attack and death, using only parameters. The
// expected list follows that path: idle, running once the speed is 6, charge and shot from the
// single trigger, running again when the attack ends, then died.
TEST_F(GameAnimatorsTest, RunnerAttackCallsTheHooksInOrderAndReturnsToRunning) {
  // Ties the hook names to the recorder's methods, so a call by name ends up in its list.
  engine::Registry::Get()
      .Component<HookRecorder>("HookRecorder")
      .Operation("OnStartIdleAnimation", &HookRecorder::Idle)
      .Operation("OnStartRunningAnimation", &HookRecorder::Running)
      .Operation("OnStartChargeAnimation", &HookRecorder::Charge)
      .Operation("OnStartShotAnimation", &HookRecorder::Shot)
      .Operation("OnFinishDyingAnimation", &HookRecorder::Died);
  engine::GameObject& o = world->CreateGameObject("Player");
  // The animator shows its frames through a sprite renderer on the same object.
  o.AddComponent<engine::SpriteRenderer>();
  auto& hooks = o.AddComponent<HookRecorder>();
  auto& a = o.AddComponent<engine::Animator>();
  a.controller = engine::Assets::Get().Load<engine::AnimatorController>("runner");
  a.Advance(0.05f);
  a.SetFloat("horizontal_speed", 6);
  a.Advance(0.05f);
  // The attack is set off from Run, so the rest would mean nothing if the speed had not led there.
  ASSERT_EQ(a.CurrentStateName(), "Run");
  a.Advance(0.05f);
  a.SetTrigger("attacking");
  a.Advance(0.05f);
  EXPECT_EQ(a.CurrentStateName(), "Charge");
  // One second covers both Charge and Shot. The trigger is used up by then, so the runner settles
  // in Run instead of charging again.
  Run(a, 1.0);
  EXPECT_EQ(a.CurrentStateName(), "Run");
  a.SetBool("died", true);
  // The flag stays true for this whole second, yet "died" must be recorded only once.
  Run(a, 1.0);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  EXPECT_EQ(hooks.calls,
            (std::vector<std::string>{"idle", "running", "charge", "shot", "running", "died"}));
}

// Four seconds of the demo scene, at 60 frames per second. The log is checked for warnings as well
// as errors, which catches problems that are reported and skipped, such as a track whose child is
// missing.
TEST_F(GameAnimatorsTest, DemoSceneAnimatesWithoutComplaint) {
  world->scenes().LoadSceneNow("AnimDemo");
  Step(240);
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.CountOf(engine::LogLevel::Warning), 0);
  auto runner = world->FindByPath("Runner");
  // Stops before the dereferences below if the scene has no such object.
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->GetComponent<engine::Animator>()->CurrentStateName(), "Jump");
  EXPECT_GT(runner->transform().position().y, -2.5f);
}

}  // namespace
}  // namespace anim_test

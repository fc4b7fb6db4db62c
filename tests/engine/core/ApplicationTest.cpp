// Application notifications: pause and resume reach behaviours; a quit request runs the quit path
// at the end of that frame.
#include <vector>

#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/World.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;

using ApplicationTest = CoreTest;

TEST_F(ApplicationTest, PauseAndResumeReachActiveBehaviours) {
  Make("A");
  // A disabled component on an active object still hears pauses, while the Recorder on the
  // inactive object below does not.
  Make("B").SetEnabled(false);
  auto& asleep = world->CreateGameObject("Asleep");
  asleep.SetActive(false);
  asleep.AddComponent<Recorder>();
  // Drops the hooks noted during creation, so the comparison sees the pauses alone.
  TakeCalls();
  world->SendApplicationPause(true);
  EXPECT_TRUE(world->paused());
  world->SendApplicationPause(false);
  EXPECT_FALSE(world->paused());
  EXPECT_THAT(TakeCalls(),
              ElementsAre("A.Pause(true)", "B.Pause(true)", "A.Pause(false)", "B.Pause(false)"));
}

// A recording hears the pauses sent from outside, not the one the quit path sends itself.
TEST_F(ApplicationTest, OutsidePausesAreHeardButNotTheQuitPathsOwn) {
  Make("A");
  std::vector<bool> heard;
  world->onApplicationPause = [&heard](bool paused) { heard.push_back(paused); };
  world->SendApplicationPause(true);
  world->SendApplicationPause(false);
  // Quit pauses the behaviours itself. A therefore notes Pause(true) twice, once from outside and
  // once from here, while the callback's list stays at two entries.
  world->Quit();
  EXPECT_THAT(heard, ElementsAre(true, false));
  EXPECT_THAT(TakeCalls(), testing::Contains("A.Pause(true)").Times(2));
}

TEST_F(ApplicationTest, QuitRequestPausesThenQuitsThenDestroysEverythingAtTheEndOfTheFrame) {
  Recorder& a = Make("A");
  Make("Kid", &a.transform());
  world->DontDestroyOnLoad(Make("Survivor").gameObject());
  a.onUpdate = [this] {
    // The request comes during the Update of the second frame, and the rest of that frame still
    // runs for all three objects before quitting begins.
    if (world->frame() == 2) world->RequestQuit();
  };
  Step();
  TakeCalls();
  Step();
  EXPECT_TRUE(world->hasQuit());
  // Pause reaches every object before the first Quit, and Quit reaches every object before
  // teardown. A and Kid are both disabled before either is destroyed; Survivor, which was kept out
  // of scene unloading, is torn down after them.
  EXPECT_THAT(
      TakeCalls(),
      ElementsAre("A.Update", "Kid.Update", "Survivor.Update", "A.LateUpdate", "Kid.LateUpdate",
                  "Survivor.LateUpdate", "A.Pause(true)", "Kid.Pause(true)", "Survivor.Pause(true)",
                  "A.Quit", "Kid.Quit", "Survivor.Quit", "A.OnDisable", "Kid.OnDisable",
                  "A.OnDestroy", "Kid.OnDestroy", "Survivor.OnDisable", "Survivor.OnDestroy"));
  EXPECT_TRUE(world->objects().empty());
  // A step after quitting must be harmless and reach no hook.
  Step();
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace core_test

// Scene replacement (now and at the end of the frame), survivors, background loads held at 0.9,
// unloading, and the activation history.
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/scene/SceneManager.h"

namespace core_test {
namespace {

using engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Moves a world between the fixture scenes Menu and Game and compares the recorded hooks with the
// exact order expected. LoadMenuWithKeeper() is the usual start: Title goes with its scene, Keeper
// is marked to stay, and the first frame with its Starts is already over. From there the tests
// replace, add or unload scenes; a request that is not immediate takes effect in a later Step.
// Refs are held across the change to tell which objects survived.
class SceneTest : public CoreTest {
 protected:
  // Menu.json (Title, Keeper) loaded and stepped once; Keeper survives scene changes.
  Ref<engine::GameObject> LoadMenuWithKeeper() {
    world->scenes().LoadSceneNow("Menu");
    engine::GameObject& keeper = Object("Keeper");
    world->DontDestroyOnLoad(keeper);
    // An arbitrary position set after loading, by which a test can tell the surviving object from
    // one built anew.
    keeper.transform().SetPosition({3, 4});
    Step();
    TakeCalls();
    return &keeper;
  }
  // Asks the current world each time. Several tests replace `world` between rows, and a stored
  // reference would then point into the old one.
  engine::SceneManager& scenes() { return world->scenes(); }
};

TEST_F(SceneTest, ReplaceDestroysSceneObjectsAndKeepsSurvivors) {
  for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "LoadScene" : "LoadSceneNow");
    world = std::make_unique<engine::World>();
    TakeCalls();
    Ref<engine::GameObject> keeper = LoadMenuWithKeeper();
    // A Ref reads as false once its object is destroyed, so it can be tested after the change,
    // where a plain pointer would dangle.
    Ref<engine::GameObject> title = &Object("Title");
    if (deferred) {
      scenes().LoadScene("Game");
      // The call only records the request. The old scene then gets its full frame, and only after
      // the last LateUpdate is Title taken down and Hero built.
      EXPECT_THAT(TakeCalls(), IsEmpty());
      Step();
      EXPECT_THAT(TakeCalls(), ElementsAre("Title.Update", "Keeper.Update", "Title.LateUpdate",
                                           "Keeper.LateUpdate", "Title.OnDisable",
                                           "Title.OnDestroy", "Hero.Awake", "Hero.OnEnable"));
    } else {
      scenes().LoadSceneNow("Game");
      EXPECT_THAT(TakeCalls(),
                  ElementsAre("Title.OnDisable", "Title.OnDestroy", "Hero.Awake", "Hero.OnEnable"));
    }
    EXPECT_FALSE(title);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->transform().position(), engine::Vector3(3, 4));
    EXPECT_EQ(keeper->scene(), &scenes().dontDestroyOnLoadScene());
    EXPECT_EQ(scenes().GetActiveScene()->name, "Game");
    EXPECT_THAT(scenes().activationHistory(), ElementsAre("Menu", "Game"));
    Step();
    // Keeper is not started a second time, and it keeps its place ahead of Hero because it was
    // created earlier.
    EXPECT_THAT(TakeCalls(), ElementsAre("Hero.Start", "Keeper.Update", "Hero.Update",
                                         "Keeper.LateUpdate", "Hero.LateUpdate"));
  }
}

TEST_F(SceneTest, AReplaceWithBadContentKeepsTheCurrentScene) {
  UseTempAssets();
  WriteAsset("scenes/Menu.json",
             R"({"objects": [{"name": "Title", "components": [{"type": "Recorder"}]}]})");
  WriteAsset("scenes/Broken.json",
             R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
  const struct {
    const char* how;
    void (*change)(engine::SceneManager&);
  } cases[] = {
      {"LoadScene", [](engine::SceneManager& s) { s.LoadScene("Broken"); }},
      {"LoadSceneAsync single", [](engine::SceneManager& s) { s.LoadSceneAsync("Broken", false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    world = std::make_unique<engine::World>();
    scenes().LoadSceneNow("Menu");
    Step();
    TakeCalls();
    c.change(scenes());
    Step(2);
    EXPECT_NO_THROW(Object("Title"));
    EXPECT_EQ(scenes().GetActiveScene()->name, "Menu");
    EXPECT_EQ(scenes().GetSceneByName("Broken"), nullptr);
    // The content has to be checked before the old scene is torn down; an OnDestroy here would
    // mean that Menu was given up for a scene that cannot be built.
    EXPECT_THAT(TakeCalls(), ::testing::Not(::testing::Contains("Title.OnDestroy")));
    EXPECT_GE(log.CountOf(engine::LogLevel::Error), 1);
  }
  // The immediate load has a caller to answer to, so it throws where the two deferred ones log.
  // Title still stands in the world of the last row.
  EXPECT_THROW(scenes().LoadSceneNow("Broken"), engine::LoadError);
  EXPECT_NO_THROW(Object("Title"));
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentFromTheNextFrameUntilActivationIsAllowed) {
  // With or without a worker thread, the caller must see the same progress and the same hooks in
  // the same frames.
  for (bool singleThreaded : {false, true}) {
    SCOPED_TRACE(singleThreaded ? "single-threaded" : "worker thread");
    world = std::make_unique<engine::World>();
    scenes().SetSingleThreaded(singleThreaded);
    LoadMenuWithKeeper();
    auto op = scenes().LoadSceneAsync("Game");
    // Has to be set before the first Step, since a load that is not held back is finished and
    // active after one frame.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0);
    Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // While it is held the scene does not exist for lookups by name, even though its loading is
    // done.
    EXPECT_EQ(scenes().GetSceneByName("Game"), nullptr);
    TakeCalls();

    // Lifting the hold does nothing by itself. The scene is activated at the end of the next
    // frame, so Hero awakes after the last LateUpdate.
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1);
    EXPECT_THAT(TakeCalls(), ElementsAre("Title.Update", "Keeper.Update", "Title.LateUpdate",
                                         "Keeper.LateUpdate", "Hero.Awake", "Hero.OnEnable"));
    EXPECT_NE(scenes().GetSceneByName("Game"), nullptr);
    EXPECT_EQ(scenes().GetActiveScene()->name, "Menu");  // additive: the caller switches
  }
}

TEST_F(SceneTest, UnloadingTheActiveSceneDestroysItsObjectsAtTheEndOfTheFrame) {
  Ref<engine::GameObject> keeper = LoadMenuWithKeeper();
  auto load = scenes().LoadSceneAsync("Game");
  Step();
  ASSERT_TRUE(load->isDone());
  TakeCalls();

  // Title still gets its Update and LateUpdate in the coming frame and is destroyed after them.
  auto unload = scenes().UnloadSceneAsync("Menu");
  EXPECT_FALSE(unload->isDone());
  Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_THAT(TakeCalls(), ElementsAre("Hero.Start", "Title.Update", "Keeper.Update", "Hero.Update",
                                       "Title.LateUpdate", "Keeper.LateUpdate", "Hero.LateUpdate",
                                       "Title.OnDisable", "Title.OnDestroy"));
  EXPECT_EQ(scenes().GetSceneByName("Menu"), nullptr);
  // Game was loaded beside Menu without being made active; it takes over because the active scene
  // went away, and that counts in the history.
  EXPECT_EQ(scenes().GetActiveScene()->name, "Game");
  EXPECT_THAT(scenes().activationHistory(), ElementsAre("Menu", "Game"));
  // Keeper came from Menu but was moved out by DontDestroyOnLoad, so unloading Menu does not touch
  // it.
  EXPECT_TRUE(keeper);

  // Unloading a scene that is no longer loaded neither throws nor gives null: the returned
  // operation is already marked as failed.
  EXPECT_TRUE(scenes().UnloadSceneAsync("Menu")->failed());
}

TEST_F(SceneTest, ObjectMadeByADestroyHookDuringASceneChangeGoesWithTheScene) {
  const struct {
    const char* how;
    void (*change)(engine::SceneManager&);
  } cases[] = {
      {"LoadSceneNow", [](engine::SceneManager& s) { s.LoadSceneNow("Game"); }},
      {"LoadScene", [](engine::SceneManager& s) { s.LoadScene("Game"); }},
      {"UnloadSceneAsync",
       [](engine::SceneManager& s) {
         s.LoadSceneAsync("Game");  // additive, active from the next frame on
         s.UnloadSceneAsync("Menu");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    world = std::make_unique<engine::World>();
    LoadMenuWithKeeper();
    // Runs in the middle of the teardown, so the new object appears after the scene's objects were
    // already being destroyed. It must not end up in the next scene.
    Get<Recorder>("Title").onDestroy = [this] { Make("Orphan"); };
    c.change(scenes());
    // Two frames, because in the unload row Game is requested in the background as well, and both
    // requests need frames to finish.
    Step(2);
    EXPECT_THROW(Object("Orphan"), std::out_of_range);
    EXPECT_NO_THROW(Object("Hero"));
    // Thins out the live list before it is taken, leaving only Orphan's entries. They must show
    // one full pass from Awake to OnDestroy, with no Start or Update between.
    std::erase_if(Calls(), [](const std::string& call) { return !call.starts_with("Orphan."); });
    EXPECT_THAT(TakeCalls(), ElementsAre("Orphan.Awake", "Orphan.OnEnable", "Orphan.OnDisable",
                                         "Orphan.OnDestroy"));
  }
}

}  // namespace
}  // namespace core_test

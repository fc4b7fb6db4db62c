// The order of lifecycle hooks: scene builds, activation, objects made during a frame, the enabled
// flag, and a throwing Update.
#include <stdexcept>

#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/core/scene/SceneManager.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = CoreTest;

// Hooks.json: A with child B, C whose Recorder is disabled, D inactive with child E.
TEST_F(LifecycleTest, SceneRunsEveryAwakeThenEveryOnEnableThenStartBeforeTheFirstUpdate) {
  // Awake and OnEnable run inside the load, while Start waits for the first frame. C is awakened
  // although its Recorder is disabled, but gets no OnEnable; D and E get nothing, as D is
  // inactive.
  world->scenes().LoadSceneNow("Hooks");
  EXPECT_THAT(TakeCalls(),
              ElementsAre("A.Awake", "B.Awake", "C.Awake", "A.OnEnable", "B.OnEnable"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                       "B.LateUpdate"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveSubtreeWaitsThenAwakesWholeBeforeAnyOnEnable) {
  world->scenes().LoadSceneNow("Hooks");
  Step(2);
  // Drops the calls of the load and of two frames, leaving only what the activation causes.
  TakeCalls();
  Object("D").SetActive(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("D.Awake", "E.Awake", "D.OnEnable", "E.OnEnable"));
  // The new Starts come before every Update of the frame, even A's, although A has been running
  // for two frames. The updates then go back to scene order.
  Step();
  EXPECT_THAT(TakeCalls(),
              ElementsAre("D.Start", "E.Start", "A.Update", "B.Update", "D.Update", "E.Update",
                          "A.LateUpdate", "B.LateUpdate", "D.LateUpdate", "E.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveGetsNoHookUntilActivatedAndChildrenWaitWithIt) {
  auto& parent = world->CreateGameObject("P");
  // Must come before `AddComponent`, which on an active object would run Awake at once.
  parent.SetActive(false);
  parent.AddComponent<Recorder>();
  Make("C", &parent.transform());
  Make("G", &Object("P/C").transform());
  // Inactive by its own flag as well as through its parent, so activating P below does not wake
  // it: no "Off" call appears in either list.
  auto& off = world->CreateGameObject("Off", &parent.transform());
  off.SetActive(false);
  off.AddComponent<Recorder>();
  Step(2);
  EXPECT_THAT(TakeCalls(), IsEmpty());

  parent.SetActive(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("P.Awake", "C.Awake", "G.Awake", "P.OnEnable", "C.OnEnable",
                                       "G.OnEnable"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("P.Start", "C.Start", "G.Start", "P.Update", "C.Update",
                                       "G.Update", "P.LateUpdate", "C.LateUpdate", "G.LateUpdate"));
}

TEST_F(LifecycleTest, AddComponentOnActiveObjectRunsAwakeAndOnEnableInsideTheCall) {
  Make("X");
  EXPECT_THAT(TakeCalls(), ElementsAre("X.Awake", "X.OnEnable"));
}

TEST_F(LifecycleTest, ObjectMadeOrActivatedDuringAFrameStartsOnTheNextFrame) {
  auto& sleeper = world->CreateGameObject("S");
  sleeper.SetActive(false);
  sleeper.AddComponent<Recorder>();
  Recorder& a = Make("A");
  a.onUpdate = [this, &sleeper] {
    // The action runs in each frame but acts only in the second one, which is the second `Step`
    // below.
    if (world->frame() != 2) return;
    Make("N");
    // A marker in the list: N's Awake and OnEnable stand before it, so they ran inside `Make`, and
    // S's stand after it.
    Calls().push_back("made");
    sleeper.SetActive(true);
  };
  Step();
  TakeCalls();
  Step();
  // Neither N nor S gets an Update or LateUpdate in this frame, because neither has started.
  EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", "N.Awake", "N.OnEnable", "made", "S.Awake",
                                       "S.OnEnable", "A.LateUpdate"));
  // The Starts follow the order in which the two woke, N and then S, unlike the updates.
  Step();
  // Frame hooks keep creation order: S's behaviour was made first.
  EXPECT_THAT(TakeCalls(), ElementsAre("N.Start", "S.Start", "S.Update", "A.Update", "N.Update",
                                       "S.LateUpdate", "A.LateUpdate", "N.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButGetsNoFrameHooksUntilEnabled) {
  world->scenes().LoadSceneNow("Hooks");  // C's Recorder is "enabled": false
  Step();
  TakeCalls();
  Recorder& c = Get<Recorder>("C");
  EXPECT_FALSE(c.enabled());

  // OnEnable runs inside the call, and Awake is not repeated since it ran at load. The Start that
  // was held back comes once, in the next frame.
  c.SetEnabled(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("C.OnEnable"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("C.Start", "A.Update", "B.Update", "C.Update",
                                       "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"));
  c.SetEnabled(false);
  EXPECT_THAT(TakeCalls(), ElementsAre("C.OnDisable"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

// Update and LateUpdate walk only what can update, in creation order; a change made by a hook
// counts for the places the walk has not reached yet, as if every behaviour were asked in turn.
TEST_F(LifecycleTest, FrameHooksReachWhatIsUpdatableWhenTheWalkComesToIt) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  Recorder& c = Make("C");
  Make("D");
  Recorder& e = Make("E");
  auto& shelf = world->CreateGameObject("Shelf");
  shelf.SetActive(false);
  // Starts all five. Without this frame E would still be waiting for its Start when A enables it,
  // and could not be updated in the same frame.
  Step();
  // Done outside a frame and followed by `TakeCalls`, so E.OnDisable is not part of the list
  // checked below.
  e.SetEnabled(false);
  TakeCalls();
  a.onUpdate = [&] {
    b.SetEnabled(false);  // not reached yet: skipped
    e.SetEnabled(true);   // started before, not reached yet: updated this frame
  };
  c.onUpdate = [&] {
    Object("D").transform().SetParent(&shelf.transform(), true);  // now inactive: skipped
    a.SetEnabled(false);                                          // already passed
  };
  // The walk goes A, B, C, D, E. A switches B off and E on, so B is skipped; C puts D on the
  // inactive shelf and disables A, so D is skipped and E is still updated. The LateUpdate walk
  // then finds only C and E.
  Step();
  EXPECT_THAT(TakeCalls(),
              ElementsAre("A.Update", "B.OnDisable", "E.OnEnable", "C.Update", "D.OnDisable",
                          "A.OnDisable", "E.Update", "C.LateUpdate", "E.LateUpdate"));
  EXPECT_FALSE(Object("Shelf/D").activeInHierarchy());

  // Otherwise C would put D back on the shelf in the next frame. A's action can stay, as A is
  // disabled and no longer runs it.
  c.onUpdate = nullptr;
  // D was off only through its parent, so moving it back to the root enables it again, with
  // neither Awake nor Start. It returns to its old place between C and E.
  Object("Shelf/D").transform().SetParent(nullptr, true);
  EXPECT_TRUE(Object("D").activeInHierarchy());
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("D.OnEnable", "C.Update", "D.Update", "E.Update",
                                       "C.LateUpdate", "D.LateUpdate", "E.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationCascadesToChildrenAndReactivationSkipsAwakeAndStart) {
  world->scenes().LoadSceneNow("Hooks");
  Step();
  TakeCalls();
  engine::GameObject& a = Object("A");
  // One call disables the whole subtree, parent first, before it returns.
  a.SetActive(false);
  EXPECT_THAT(TakeCalls(), ElementsAre("A.OnDisable", "B.OnDisable"));
  Step();
  EXPECT_THAT(TakeCalls(), IsEmpty());

  // B is already off through A, so this gives no hook and only changes B's own flag.
  Object("A/B").SetActive(false);  // stays off when its parent comes back
  a.SetActive(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("A.OnEnable"));
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", "A.LateUpdate"));
  // With A active again B's own flag decides, and B gets OnEnable without a second Awake.
  Object("A/B").SetActive(true);
  EXPECT_THAT(TakeCalls(), ElementsAre("B.OnEnable"));
}

TEST_F(LifecycleTest, SceneIsWholeBeforeAwakeSeesReferencesAndSiblingFields) {
  world->scenes().LoadSceneNow("Wiring");
  // The seen values were stored by `Linker::Awake`, so they show what existed at that moment. The
  // last two checks compare addresses, to prove that the references lead to the very objects of
  // the scene and not to equal ones.
  const Linker& linker = Get<Linker>("Left");
  EXPECT_EQ(linker.seenTarget, "Tip");       // an object defined later in the file
  EXPECT_EQ(linker.seenPeer, "Right");       // a component on another object
  EXPECT_EQ(linker.seenSiblingSpeed, 3.5f);  // a component listed after it on the same object
  EXPECT_EQ(linker.Target.get(), &Object("Right/Tip"));
  EXPECT_EQ(linker.Peer.get(), &Get<Stats>("Right"));
}

TEST_F(LifecycleTest, AReferenceWithANumberNamesThatComponentOfItsType) {
  WriteScene("Pair", R"({"objects": [
    {"name": "Left", "components": [{"type": "Linker", "Peer": "Right#1"}]},
    {"name": "Right", "components": [{"type": "Stats", "Speed": 1}, {"type": "Stats", "Speed": 2}]}
  ]})");
  world->scenes().LoadSceneNow("Pair");
  // Numbers count from zero: "Right#1" is the second Stats of Right, the one with Speed 2.
  EXPECT_EQ(Get<Linker>("Left").Peer->Speed, 2);
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedWithTheObjectAndOthersStillUpdate) {
  Make("First");
  // A child of Rig, so that the logged path 'Rig/Bad' can be told from the bare name.
  Make("Bad", &world->CreateGameObject("Rig").transform()).onUpdate = [] {
    throw std::runtime_error("boom");
  };
  Make("Odd").onUpdate = [] { throw 42; };  // not a std::exception
  Make("Last");
  // Both actions already throw in this first frame, which also brings the Starts. Calls and log
  // are cleared after it, so that the counts below cover exactly two frames.
  Step();
  TakeCalls();
  log.Clear();
  // A second frame shows that a behaviour which threw stays enabled, still gets its LateUpdate,
  // and is updated again.
  for (int frame = 0; frame < 2; ++frame) {
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("First.Update", "Bad.Update", "Odd.Update", "Last.Update",
                                         "First.LateUpdate", "Bad.LateUpdate", "Odd.LateUpdate",
                                         "Last.LateUpdate"));
  }
  // Two throwing behaviours in two frames: each throw is logged, with no merging of repeats.
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 4);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Exception in Update of 'Rig/Bad' (Recorder): boom"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Exception in Update of 'Odd' (Recorder): unknown exception"));
}

}  // namespace
}  // namespace core_test

// Routines and delayed calls: each kind of wait on its clock, nesting, time scale 0, ownership by
// the behaviour's object, and errors that stop only their own routine.
#include <stdexcept>

#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"

namespace core_test {
namespace {

using engine::Routine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs small coroutines on a behaviour, steps the world frame by frame, and compares what they
// noted with the exact frames expected. Notes go into the same list as the recorded hook calls, as
// 'text@frame', so one list shows both the moment and the order of events. A test starts routines
// or delayed calls on an Owner, steps, and reads the list through Noted, which also empties it.
// Expected frame numbers rest on a step of 1/60 second: 0.5 seconds is 30 frames.
void Note(const std::string& what) {
  Calls().push_back(what + "@" + std::to_string(engine::Time::frameCount()));
}

// Both parameters are taken by value, so they live in the coroutine's frame. A reference to a
// caller's temporary would dangle after the first suspension.
template <class Wait>
Routine After(Wait wait, std::string what) {
  co_await wait;
  Note(what);
}

// Notes before it waits, so the first note appears as soon as the routine is started, at frame 0.
// It never ends by itself, which makes it a probe for what stops a routine.
Routine Ticker(std::string what) {
  for (;;) {
    Note(what);
    co_await engine::NextFrame();
  }
}

// The second wait keeps this routine alive after its note, so an outer routine that went on too
// early would note its end at frame 1 instead of 2.
Routine Inner() {
  co_await engine::NextFrame();
  Note("inner");
  co_await engine::NextFrame();
}

Routine Outer() {
  Note("outer starts");
  co_await Inner();
  Note("outer ends");
}

Routine FailsAfterAFrame() {
  co_await engine::NextFrame();
  throw std::runtime_error("kaput");
}

Routine CatchesItsChild() {
  try {
    co_await FailsAfterAFrame();
  } catch (const std::runtime_error& e) {
    Note(std::string("caught ") + e.what());
  }
}

// Fills its locals with its id and checks them after every wait, so a frame shared with another
// routine shows up as a wrong value.
Routine KeepsItsLocals(int id, int* wrong, int* done) {
  int mine[24];
  // The array has to survive each suspension, so it is stored in the coroutine's frame and not on
  // the stack.
  for (int& v : mine) v = id;
  for (int frame = 0; frame < 3; ++frame) {
    co_await engine::NextFrame();
    for (int v : mine) *wrong += v != id;
  }
  // Reached only after all three waits, so done counts finished routines.
  ++*done;
}

class RoutineTest : public CoreTest {
 protected:
  // A recording behaviour, its creation hooks already taken.
  Recorder& Owner(const std::string& name = "Owner") {
    Recorder& r = Make(name);
    TakeCalls();
    return r;
  }
  // What routines and delayed calls noted since the last take, without the frame hooks.
  std::vector<std::string> Noted() {
    std::vector<std::string> out = TakeCalls();
    // Keeps notes, which contain '@', and the Ping operation, recorded as 'Owner.Ping'. Hook
    // entries such as 'Owner.Update' are dropped.
    std::erase_if(out, [](const std::string& c) {
      return c.find('@') == std::string::npos && !c.ends_with(".Ping");
    });
    return out;
  }
};

struct WaitCase {
  const char* name;
  // A plain function pointer, so each row's routine is made in the loop, after its world and time
  // scale are set.
  Routine (*make)();
  float timeScale;
  const char* expected;  // "done@<frame>", or "" when it must not resume within 120 frames
};

TEST_F(RoutineTest, EachWaitResumesOnItsOwnClock) {
  // At half speed a frame adds 1/120 second of game time, so 0.5 seconds takes 60 frames. Waits in
  // unscaled seconds stay at 30 whatever the scale.
  const WaitCase cases[] = {
      {"game seconds", [] { return After(engine::WaitForSeconds(0.5f), "done"); }, 1, "done@30"},
      {"game seconds at half speed", [] { return After(engine::WaitForSeconds(0.5f), "done"); },
       0.5f, "done@60"},
      {"game seconds frozen", [] { return After(engine::WaitForSeconds(0.5f), "done"); }, 0, ""},
      {"unscaled seconds at half speed",
       [] { return After(engine::WaitForSecondsRealtime(0.5f), "done"); }, 0.5f, "done@30"},
      {"unscaled seconds frozen game",
       [] { return After(engine::WaitForSecondsRealtime(0.5f), "done"); }, 0, "done@30"},
      {"next frame", [] { return After(engine::NextFrame(), "done"); }, 0, "done@1"},
      {"end of frame", [] { return After(engine::WaitForEndOfFrame(), "done"); }, 1, "done@1"},
      {"condition",
       [] {
         return After(engine::WaitUntil([] { return engine::Time::frameCount() >= 5; }), "done");
       },
       1, "done@5"},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    engine::Time::SetTimeScale(c.timeScale);
    Owner().StartCoroutine(c.make());
    Step(120);
    if (*c.expected)
      EXPECT_THAT(Noted(), ElementsAre(c.expected));
    else
      EXPECT_THAT(Noted(), IsEmpty());
  }
}

// Frames are reused and made in growing batches: waves of more routines at once than ever before,
// then the same again from the kept frames, each with a frame of its own.
TEST_F(RoutineTest, RoutinesRunningAtOnceEachKeepTheirOwnFrame) {
  Recorder& r = Owner();
  int wrong = 0, done = 0, started = 0;
  for (int wave : {1, 2, 3, 5, 40, 7, 130, 130}) {
    // Numbers run on across the waves, so no two routines share an id and a mixed-up frame shows
    // as a mismatch.
    for (int i = 0; i < wave; ++i) r.StartCoroutine(KeepsItsLocals(++started, &wrong, &done));
    // Three waits fit into four frames, so each wave has ended before the next one starts.
    Step(4);
    EXPECT_EQ(done, started) << "wave of " << wave;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdate) {
  Recorder& r = Owner();
  r.onUpdate = [&r] {
    if (engine::Time::frameCount() == 2)
      r.StartCoroutine(After(engine::WaitForEndOfFrame(), "end of frame"));
  };
  Step(2);
  // Read with TakeCalls instead of Noted, because the place of the note among the hooks is what
  // matters.
  EXPECT_THAT(TakeCalls(), ElementsAre("Owner.Start", "Owner.Update", "Owner.LateUpdate",
                                       "Owner.Update", "Owner.LateUpdate", "end of frame@2"));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Owner().StartCoroutine(Outer());
  Step(4);
  EXPECT_THAT(Noted(), ElementsAre("outer starts@0", "inner@1", "outer ends@2"));
}

TEST_F(RoutineTest, NestedRoutineErrorReachesTheAwaitingRoutine) {
  Owner().StartCoroutine(CatchesItsChild());
  Step(3);
  EXPECT_THAT(Noted(), ElementsAre("caught kaput@1"));
  // An error caught by the awaiting routine counts as handled and must not be logged as well.
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndStopsWhileOthersGoOn) {
  Owner("Failing").StartCoroutine(FailsAfterAFrame());
  Owner("Steady").StartCoroutine(Ticker("tick"));
  Step(3);
  EXPECT_THAT(Noted(), ElementsAre("tick@0", "tick@1", "tick@2", "tick@3"));
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Exception in routine of 'Failing' (Recorder): kaput"));
}

TEST_F(RoutineTest, RoutineStopsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
  Recorder& r = Owner();
  r.StartCoroutine(Ticker("tick"));
  Step(1);
  r.gameObject().SetActive(false);
  Step(2);
  r.gameObject().SetActive(true);
  Step(2);
  EXPECT_THAT(Noted(), ElementsAre("tick@0", "tick@1"));
}

TEST_F(RoutineTest, RoutineRunsUntilTheEndOfTheFrameOfItsObjectsDestruction) {
  Recorder& r = Owner();
  r.StartCoroutine(Ticker("tick"));
  Step(1);
  // Called between frames 1 and 2. The object lasts until frame 2 ends, hence the tick at 2 and
  // none after it.
  world->Destroy(r.gameObject());
  Step(3);
  EXPECT_THAT(Noted(), ElementsAre("tick@0", "tick@1", "tick@2"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsAndDelayedCallsButNotUnscaledOnes) {
  Recorder& r = Owner();
  engine::Time::SetTimeScale(0);
  r.StartCoroutine(After(engine::WaitForSeconds(0.5f), "game"));
  r.StartCoroutine(After(engine::WaitForSecondsRealtime(0.5f), "unscaled"));
  r.Invoke([] { Note("call"); }, 0.5f);
  r.Invoke("Ping", 0.5f);
  Step(100);
  EXPECT_THAT(Noted(), ElementsAre("unscaled@30"));
  // 100 frames have passed, none of which counted as game time. The full 30 frames are still to
  // come, so the waits end at frame 130.
  engine::Time::SetTimeScale(1);
  Step(29);
  EXPECT_THAT(Noted(), IsEmpty());
  Step();
  EXPECT_THAT(Noted(), ElementsAre("game@130", "call@130", "Owner.Ping"));
}

TEST_F(RoutineTest, DelayedCallsByNameAndByFunctionRunOnGameTime) {
  Recorder& r = Owner();
  r.Invoke("Ping", 0.5f);
  r.Invoke([] { Note("call"); }, 0.25f);
  Step(15);
  EXPECT_THAT(Noted(), ElementsAre("call@15"));
  Step(14);
  EXPECT_THAT(Noted(), IsEmpty());
  Step();
  EXPECT_THAT(Noted(), ElementsAre("Owner.Ping"));
}

TEST_F(RoutineTest, DelayedCallsAreDroppedWhenTheirObjectIsDestroyedFirst) {
  Recorder& r = Owner();
  r.Invoke("Ping", 0.5f);
  r.Invoke([] { Note("call"); }, 0.5f);
  Step(10);
  world->Destroy(r.gameObject());
  Step(40);
  EXPECT_THAT(Noted(), IsEmpty());
}

TEST_F(RoutineTest, InvokeOfAnUnknownOperationRaisesKeyErrorThroughTheHookBoundary) {
  Recorder& r = Owner();
  EXPECT_THROW(r.Invoke("Pong", 1), engine::KeyError);
  // The same error thrown inside a hook is caught by the engine and logged, and LateUpdate still
  // runs in that frame.
  r.onUpdate = [&r] { r.Invoke("Pong", 1); };
  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("Owner.Start", "Owner.Update", "Owner.LateUpdate"));
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "Exception in Update of 'Owner' (Recorder): type 'Recorder' has no operation 'Pong'"));
}

}  // namespace
}  // namespace core_test

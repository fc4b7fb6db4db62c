// Deferred destruction: the object works until the end of the frame, then its handles read null
// and using one throws; children go with their parent.
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/core/scene/SceneManager.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::MissingReferenceError;
using engine::Ref;
using ::testing::ElementsAre;

using DestroyTest = CoreTest;

// Follows one Destroy call from the frame it is made in to the frame after it.
TEST_F(DestroyTest, DestroyInAnotherUpdateTakesEffectAtTheEndOfTheFrameWithItsChildren) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  Make("Kid", &b.transform());
  // Handles are taken now because b itself must not be used once its object is destroyed; a handle
  // can still be asked.
  Ref<GameObject> bObject = &b.gameObject();
  Ref<Recorder> kid = Object("B/Kid").GetComponent<Recorder>();
  bool aliveInLateUpdate = false;
  a.onUpdate = [this, bObject] {
    // The first frame gets the Start hooks out of the way, so the second shows a plain frame plus
    // the teardown.
    if (world->frame() == 2) world->Destroy(*bObject);
  };
  // Runs later in the same frame as the Destroy call, when the handle must still be valid.
  b.onLateUpdate = [&aliveInLateUpdate, bObject] { aliveInLateUpdate = bObject != nullptr; };
  Step();
  TakeCalls();

  Step();
  // A updates first and destroys B, yet B and its child still receive Update and LateUpdate. Both
  // are then disabled before either gets OnDestroy, parent ahead of child.
  EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", "B.Update", "Kid.Update", "A.LateUpdate",
                                       "B.LateUpdate", "Kid.LateUpdate", "B.OnDisable",
                                       "Kid.OnDisable", "B.OnDestroy", "Kid.OnDestroy"));
  EXPECT_TRUE(aliveInLateUpdate);
  EXPECT_TRUE(bObject == nullptr);
  EXPECT_TRUE(kid == nullptr);
  EXPECT_FALSE(kid);
  // Comparing a dead handle is allowed, as above; going through it throws.
  EXPECT_THROW(bObject->name(), MissingReferenceError);
  EXPECT_THROW(kid->Ping(), MissingReferenceError);
  EXPECT_TRUE(world->FindObjectOfType<Recorder>().get() == &a);

  Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(DestroyTest, UsingADestroyedHandleInAHookIsLoggedAndStopsOnlyThatCall) {
  Ref<GameObject> gone = &world->CreateGameObject("Gone");
  world->Destroy(*gone);
  Step();
  Recorder& user = Make("User");
  // The handle throws inside name(), before push_back is reached, so the action adds nothing to
  // the list. User.Update still appears because the Recorder notes the hook before it runs the
  // action.
  user.onUpdate = [gone] { Calls().push_back(gone->name()); };
  Step(2);
  // LateUpdate follows in the same frame and Update comes again in the next, so an exception
  // neither ends the frame nor disables the behaviour.
  EXPECT_THAT(TakeCalls(), ElementsAre("User.Awake", "User.OnEnable", "User.Start", "User.Update",
                                       "User.LateUpdate", "User.Update", "User.LateUpdate"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Exception in Update of 'User' (Recorder): missing or destroyed "
                           "engine::GameObject was used"));
}

TEST_F(DestroyTest, DestroyedComponentLeavesItsObjectAtTheEndOfTheFrame) {
  Recorder& r = Make("Holder");
  r.gameObject().AddComponent<Stats>();
  Ref<Recorder> handle = &r;
  // Destroys the component and not its object. It was requested before the first frame, so the
  // component still gets Start, Update and LateUpdate before it is torn down.
  world->Destroy(r);
  EXPECT_TRUE(handle);
  Step();
  EXPECT_THAT(TakeCalls(),
              ElementsAre("Holder.Awake", "Holder.OnEnable", "Holder.Start", "Holder.Update",
                          "Holder.LateUpdate", "Holder.OnDisable", "Holder.OnDestroy"));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(Object("Holder").GetComponent<Recorder>());
  EXPECT_TRUE(Object("Holder").GetComponent<Stats>());
}

TEST_F(DestroyTest, ComponentDestroyedFromADestroyHookIsNotTouchedAgain) {
  // In the first round the helper goes because its object does; in the second it has been queued
  // on its own. Either way the hook asks for its destruction once more while the teardown is
  // running.
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "its object is destroyed" : "it is already being destroyed");
    Recorder& r = Make("Holder");
    Ref<GameObject> holder = &r.gameObject();
    Ref<Stats> helper = &r.gameObject().AddComponent<Stats>();
    r.onDestroy = [this, helper] { world->Destroy(*helper); };  // cleaning up a helper it added
    if (wholeObject) {
      world->Destroy(r.gameObject());
    } else {
      world->Destroy(r);
      world->Destroy(*helper);
    }
    // The hook's request is made during the first frame's teardown, so a second frame runs to show
    // that nothing is left over to be handled twice.
    Step(2);
    EXPECT_FALSE(helper);
    // Stats notes no hooks, so the Recorder's own OnDestroy has to be the last entry.
    EXPECT_EQ(Calls().back(), "Holder.OnDestroy");
    // In the first round the handle is already null; in the second the object has outlived its
    // components and must be removed here.
    if (holder) world->Destroy(*holder);  // the next round starts empty
    Step();
  }
}

// Many destroys in one frame are torn down together: each destroyed object's hooks run once, even
// when it goes with a destroyed parent too, and the survivors keep their order among siblings and
// among the scene's roots.
TEST_F(DestroyTest, ManyDestroysInOneFrameRunEachHookOnceAndKeepTheSurvivorsInOrder) {
  Recorder& parent = Make("Parent");
  std::vector<Ref<GameObject>> kids, roots;
  for (int i = 0; i < 8; ++i)
    kids.push_back(&Make("Kid" + std::to_string(i), &parent.transform()).gameObject());
  for (int i = 0; i < 6; ++i) roots.push_back(&Make("Root" + std::to_string(i)).gameObject());
  Make("Grandkid", &roots[2]->transform());
  Step();
  TakeCalls();

  // Grandkid is queued by itself and then reached again through Root2, yet its OnDestroy must
  // appear once.
  world->Destroy(*world->FindByPath("Root2/Grandkid"));  // and its parent after it
  // Every other child and root is destroyed, leaving gaps between the survivors, which is where a
  // careless removal would disturb their order.
  for (int i = 0; i < 8; i += 2) world->Destroy(*kids[i]);
  for (int i = 0; i < 6; i += 2) world->Destroy(*roots[i]);
  Step();
  std::vector<std::string> destroyed;
  for (const std::string& call : TakeCalls())
    if (call.ends_with(".OnDestroy")) destroyed.push_back(call);
  // Compared without regard to order, since the point is that each hook runs exactly once.
  EXPECT_THAT(destroyed, ::testing::UnorderedElementsAre("Grandkid.OnDestroy", "Kid0.OnDestroy",
                                                         "Kid2.OnDestroy", "Kid4.OnDestroy",
                                                         "Kid6.OnDestroy", "Root0.OnDestroy",
                                                         "Root2.OnDestroy", "Root4.OnDestroy"));

  std::vector<std::string> siblings;
  for (const engine::Transform* t : parent.transform().children())
    siblings.push_back(t->gameObject().name());
  EXPECT_THAT(siblings, ElementsAre("Kid1", "Kid3", "Kid5", "Kid7"));
  std::vector<std::string> sceneRoots;
  for (const GameObject* o : world->scenes().GetActiveScene()->roots)
    sceneRoots.push_back(o->name());
  EXPECT_THAT(sceneRoots, ElementsAre("Parent", "Root1", "Root3", "Root5"));
  // Parent, four children and three roots remain, which makes 8.
  EXPECT_EQ(world->objects().size(), 8u);
}

}  // namespace
}  // namespace core_test

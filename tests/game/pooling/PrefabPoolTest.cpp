/*
 * Drives prefab pools through the pool manager of a loaded scene and checks the life of an
 * instance: made, handed out, returned, reused, destroyed. The fixture writes small templates and
 * a scene with a pool list, loads it at once, and the tests then call Spawn and Despawn directly.
 * Clone names carry a running number, so a name such as "Spark_2" tells whether a spawn reused an
 * old object or built a third one. Destruction needs a frame, hence the Step after it and before
 * the checks. A second fixture covers pausing, which acts on the physics bodies of pooled objects.
 */
#include <filesystem>
#include <set>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/pooling/PoolKeys.h"
#include "game/pooling/PoolManager.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using engine::LogLevel;
using engine::Vector3;
using game::PoolManager;
using game::PrefabPool;

// Notes where its object was when it was enabled.
class PlaceProbe : public engine::Behaviour {
 public:
  // Starts at a place where no test spawns, so a probe that was never enabled can't be mistaken
  // for one that was.
  Vector3 enabledAt{-1, -1, -1};
  void OnEnable() override { enabledAt = transform().position(); }
};

class PrefabPoolTest : public GameTest {
 protected:
  PrefabPoolTest() {
    // The type has to be registered before a scene loads, because the Spark template names it by
    // this string.
    engine::Registry::Get().Component<PlaceProbe>("PlaceProbe");
    WriteAsset("templates/Spark.json",
               R"({"name": "Spark", "components": [{"type": "PlaceProbe"}]})");
  }
  // Loads a scene whose pool manager holds `entries` (a JSON list of PoolObject).
  PoolManager& Load(const std::string& entries) {
    // The entries are pasted in as raw JSON, so a test can hand in invalid ones as well. A
    // LoadError from the scene passes through to the caller.
    Scene("Pools",
          R"([{"name": "Pools", "components": [{"type": "PoolManager", "m_PoolsPrefabs": )" +
              entries + "}]}]");
    world->scenes().LoadSceneNow("Pools");
    return *PoolManager::Instance();
  }
  PrefabPool& Sparks() {
    // With nothing preloaded, the first spawn has to build its object, which makes "Spark_0" the
    // first name in the tests that use this pool.
    return Load(R"([{"name": "sparks", "Prefab": "Spark", "PreloadedItems": 0}])")
        .GetPrefabPool("sparks");
  }
};

TEST_F(PrefabPoolTest, AnEmptyPoolGrowsWithNumberedClonesUnderItsParent) {
  PrefabPool& pool = Sparks();
  PoolManager& manager = *PoolManager::Instance();
  for (const std::string expected : {"Spark_0", "Spark_1", "Spark_2"}) {
    auto spark = pool.Spawn({5, 1, 0}, 0);
    EXPECT_EQ(spark->name(), expected);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_EQ(spark->transform().position(), (Vector3{5, 1, 0}));
  }
  const engine::GameObject& parent = *pool.GetPoolParent();
  EXPECT_EQ(parent.name(), "Pool_sparks");
  EXPECT_EQ(parent.transform().parent(), &manager.transform());
  EXPECT_EQ(parent.transform().childCount(), 3);
}

// The second spawn reuses the same object. OnEnable then still sees (5, 1, 0), the place left from
// the first use, and the new position (9, 2, 0) arrives afterwards. Code in OnEnable therefore
// can't rely on the spawn position.
TEST_F(PrefabPoolTest, AnInstanceIsActivatedBeforeItIsPlaced) {
  PrefabPool& pool = Sparks();
  auto spark = pool.Spawn({5, 1, 0}, 0);
  pool.Despawn(spark);
  pool.Spawn({9, 2, 0}, 0);
  EXPECT_EQ(spark->GetComponent<PlaceProbe>()->enabledAt, (Vector3{5, 1, 0}));
  EXPECT_EQ(spark->transform().position(), (Vector3{9, 2, 0}));
}

// Returned instances form a queue: A went back first and comes out first, then B. With the queue
// empty, the third spawn builds a new object, and two exist already, so it is number 2.
TEST_F(PrefabPoolTest, ReturnedInstancesAreReusedOldestFirst) {
  PrefabPool& pool = Sparks();
  auto a = pool.Spawn({}, 0);
  auto b = pool.Spawn({}, 0);
  pool.Despawn(a);
  pool.Despawn(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.Spawn({}, 0), a);
  EXPECT_EQ(pool.Spawn({}, 0), b);
  EXPECT_EQ(pool.Spawn({}, 0)->name(), "Spark_2");
}

TEST_F(PrefabPoolTest, ReturnsOfWhatIsNotHandedOutChangeNothing) {
  PrefabPool& pool = Sparks();
  auto a = pool.Spawn({}, 0);
  engine::GameObject& stranger = world->CreateGameObject("Stranger");
  // The second return of A must not queue it twice, or two later spawns would share one object.
  // Null and an object from outside the pool are ignored too, and DespawnAll leaves the stranger
  // active.
  pool.Despawn(a);
  pool.Despawn(a);
  pool.Despawn(nullptr);
  pool.Despawn(&stranger);
  pool.DespawnAll();
  EXPECT_TRUE(stranger.activeSelf());
  EXPECT_EQ(pool.Spawn({}, 0), a);
  EXPECT_EQ(pool.Spawn({}, 0)->name(), "Spark_1") << "A was available once only";
}

TEST_F(PrefabPoolTest, DespawnAllReturnsEveryInstanceInHandOutOrder) {
  PrefabPool& pool = Sparks();
  auto a = pool.Spawn({}, 0);
  auto b = pool.Spawn({}, 0);
  // Goes through the manager, so the return reaches the pool without naming its key. A was handed
  // out before B, and the spawns below get them back in that order.
  PoolManager::Instance()->DespawnAllPools();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool.Spawn({}, 0), a);
  EXPECT_EQ(pool.Spawn({}, 0), b);
}

// The template's assets load with the pool, so an animator file gone by the first spawn is not
// read then; what the pool built to load them is gone after the frame.
TEST_F(PrefabPoolTest, APoolLoadsItsTemplatesAssetsWithTheScene) {
  // The Glint template contains an Animator, which the base set-up of this fixture does not
  // register.
  engine::RegisterAnimTypes(engine::Registry::Get());
  const auto controller = WriteAsset("animators/Glint.json",
                                     R"({"states": [{"name": "Shine", "clip": {"length": 1}}]})");
  WriteAsset("templates/Glint.json", R"({"name": "Glint", "components": [
    {"type": "PlaceProbe"}, {"type": "Animator", "controller": "Glint"}]})");
  PrefabPool& pool = Load(R"([{"name": "glints", "Prefab": "Glint", "PreloadedItems": 0}])")
                         .GetPrefabPool("glints");
  // From here on the controller can come only from what was loaded with the scene.
  std::filesystem::remove(controller);
  Step();
  // Pool clones are called "Glint_0" and so on, so an object with the bare name would be the one
  // built for loading.
  for (const engine::GameObject* o : world->objects()) EXPECT_NE(o->name(), "Glint");
  EXPECT_EQ(pool.GetPoolParent()->transform().childCount(), 0);

  auto glint = pool.Spawn({1, 2, 0}, 0);
  EXPECT_EQ(glint->name(), "Glint_0");
  // The state name comes from the deleted file, which shows that the clone uses the data loaded
  // earlier.
  EXPECT_EQ(glint->GetComponent<engine::Animator>()->CurrentStateName(), "Shine");
  EXPECT_EQ(log.CountOf(LogLevel::Error), 0);
}

TEST_F(PrefabPoolTest, InstancesMadeInAdvanceWaitInactive) {
  PrefabPool& pool = Sparks();
  // Instances made ahead take numbers from the same counter: these are Spark_0 and Spark_1, and
  // the spawn below hands out the first instead of building Spark_2.
  PoolManager::Instance()->CreatePrefabPoolInstances("sparks", 2);
  EXPECT_EQ(pool.GetPoolParent()->transform().childCount(), 2);
  EXPECT_FALSE(pool.GetPoolParent()->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(pool.Spawn({}, 0)->name(), "Spark_0");
}

TEST_F(PrefabPoolTest, TheConfiguredListSkipsEmptyNamesAndKeepsExistingPools) {
  using namespace game::PoolKeys;
  // Doubled braces are literal JSON braces for fmt, and the single pairs take the three keys. Four
  // entries go in, but the nameless one is skipped, so three pools come out.
  PoolManager& manager = Load(fmt::format(
      R"([{{"name": "", "Prefab": "Spark"}}, {{"name": "{}", "Prefab": "Spark"}}, {{"name": "{}", "Prefab": "Spark"}},
          {{"name": "{}", "Prefab": "Spark"}}])",
      kameCharge, kameAttack, truck_explosion));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "The pool name is empty or null"));
  EXPECT_TRUE(manager.initialized);
  ASSERT_EQ(manager.Pools.size(), 3u);
  for (const char* key : {kameCharge, kameAttack, truck_explosion})
    EXPECT_TRUE(manager.Pools.count(key)) << key;

  PrefabPool* attack = &manager.GetPrefabPool(kameAttack);
  // Running the set-up again meets keys that are already there. The pools must stay the same
  // objects, since callers may hold references to them, so the address is compared and not just
  // the count.
  manager.Initialize();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "The pool name: kameAttack already exist"));
  EXPECT_EQ(&manager.GetPrefabPool(kameAttack), attack);
  EXPECT_EQ(manager.Pools.size(), 3u);
}

TEST_F(PrefabPoolTest, ANegativeSizeIsRefusedAsTheSceneLoadsAndStillStopsACallFromCode) {
  // Kept outside the try block so the text can be searched. If nothing is thrown it stays empty,
  // and the search below fails as well.
  std::string message;
  try {
    Load(
        R"([{"name": "a", "Prefab": "Spark"}, {"name": "b", "Prefab": "Spark", "PreloadedItems": -5},
             {"name": "c", "Prefab": "Spark"}])");
  } catch (const engine::LoadError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("object 'Pools', component 'PoolManager', field "
                         "'m_PoolsPrefabs.PreloadedItems': -5 is below 0"),
            std::string::npos)
      << message;
  // One bad entry refuses the whole object, even though the entry before it is valid.
  EXPECT_FALSE(world->FindByPath("Pools"));

  // Code asking for a negative size meets the pool's own guard, and no parent is left behind.
  PoolManager& manager = Load(R"([{"name": "a", "Prefab": "Spark"}])");
  EXPECT_THROW(
      manager.CreatePrefabPool(engine::Assets::Get().Load<engine::Template>("Spark"), -1, "b"),
      std::invalid_argument);
  // Gives a parent object marked for destruction the frame it needs to disappear before the
  // lookup.
  Step();
  EXPECT_EQ(manager.Pools.size(), 1u);
  EXPECT_FALSE(world->FindByPath("Pool_b"));
}

TEST_F(PrefabPoolTest, DestroyingThePooledObjectsKeepsThePoolsRegistered) {
  PrefabPool& pool = Sparks();
  auto a = pool.Spawn({}, 0);
  // One instance is handed out and one is waiting when the pool is emptied, so both kinds are
  // covered.
  pool.Despawn(pool.Spawn({}, 0));
  PoolManager::Instance()->DestroyObjectsOfPools();
  Step();
  EXPECT_FALSE(a);
  EXPECT_EQ(&PoolManager::Instance()->GetPrefabPool("sparks"), &pool);
  // Numbering starts again at 0 once the pool's objects are destroyed through the manager, unlike
  // after a single instance is destroyed from outside.
  EXPECT_EQ(pool.Spawn({}, 0)->name(), "Spark_0");
}

TEST_F(PrefabPoolTest, AnInstanceDestroyedElsewhereIsNotHandedOutAgain) {
  PrefabPool& pool = Sparks();
  auto a = pool.Spawn({}, 0);
  pool.Despawn(a);
  // The pool isn't told about this, so its queue still holds a reference to a dead object, which
  // the next spawn has to pass over.
  world->Destroy(*a);
  Step();
  auto next = pool.Spawn({}, 0);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->activeSelf());
}

TEST_F(PrefabPoolTest, NamesStayUniqueWhenAHandedOutInstanceIsDestroyedElsewhere) {
  PrefabPool& pool = Sparks();
  pool.Spawn({}, 0);
  auto b = pool.Spawn({}, 0);
  pool.Spawn({}, 0);
  world->Destroy(*b);
  Step();
  // Two of three clones are left, so a number taken from the child count would give a second
  // Spark_2. The counter goes on to 3 instead.
  EXPECT_EQ(pool.Spawn({}, 0)->name(), "Spark_3");
  std::set<std::string> names;
  const engine::Transform& parent = pool.GetPoolParent()->transform();
  for (int i = 0; i < parent.childCount(); ++i)
    names.insert(parent.GetChild(i)->gameObject().name());
  EXPECT_EQ(names, (std::set<std::string>{"Spark_0", "Spark_2", "Spark_3"}));
}

TEST_F(PrefabPoolTest, AnUnknownKeyIsAKeyError) {
  // This test loads no scene itself, so Instance() has to yield a manager with no "nope" pool in
  // it.
  PoolManager& manager = *PoolManager::Instance();
  EXPECT_THROW(manager.GetPrefabPool("nope"), engine::KeyError);
  EXPECT_THROW(manager.CreatePrefabPoolInstances("nope", 1), engine::KeyError);
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// Offers one pool whose objects have a physics body and one whose objects have none. The test
// steps no frames, so velocities change only through its own calls.
class PoolPauseTest : public GameTest {
 protected:
  PoolPauseTest() {
    engine::RegisterPhysicsTypes(engine::Registry::Get());
    WriteAsset("templates/Crate.json", R"({"name": "Crate", "components": [
      {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Rigidbody2D", "bodyType": "Kinematic"}]})");
    WriteAsset("templates/Plain.json", R"({"name": "Plain"})");
    Scene("Pools", R"([{"name": "Pools", "components": [{"type": "PoolManager", "m_PoolsPrefabs": [
      {"name": "crates", "Prefab": "Crate", "PreloadedItems": 0},
      {"name": "plain", "Prefab": "Plain", "PreloadedItems": 0}]}]}])");
    world->scenes().LoadSceneNow("Pools");
  }
};

TEST_F(PoolPauseTest, PausingStopsTheBodiesOfHandedOutInstancesOnly) {
  PoolManager& manager = *PoolManager::Instance();
  PrefabPool& crates = manager.GetPrefabPool("crates");
  auto moving = crates.Spawn({0, 0, 0}, 0);
  auto waiting = crates.Spawn({3, 0, 0}, 0);
  // The returned crate keeps its body and accepts a velocity while inactive, which lets the test
  // see that pausing passes it by.
  crates.Despawn(waiting);
  manager.GetPrefabPool("plain").Spawn({0, 0, 0}, 0);  // no body: left alone
  for (auto& crate : {moving, waiting})
    crate->GetComponent<engine::Rigidbody2D>()->SetVelocity({2, 1});
  manager.SetPausePrefabPool("no such pool", true);  // ignored
  EXPECT_EQ(moving->GetComponent<engine::Rigidbody2D>()->velocity(), engine::Vector2(2, 1));
  manager.PauseAllPrefabPools(false);  // the flag changes nothing
  EXPECT_EQ(moving->GetComponent<engine::Rigidbody2D>()->velocity(), engine::Vector2(0, 0));
  EXPECT_EQ(waiting->GetComponent<engine::Rigidbody2D>()->velocity(), engine::Vector2(2, 1));
  // Moves the crate again, so that the zero checked below comes from pausing this one pool by its
  // key.
  moving->GetComponent<engine::Rigidbody2D>()->SetVelocity({1, 0});
  manager.SetPausePrefabPool("crates", true);
  EXPECT_EQ(moving->GetComponent<engine::Rigidbody2D>()->velocity(), engine::Vector2(0, 0));
}

}  // namespace
}  // namespace game_test

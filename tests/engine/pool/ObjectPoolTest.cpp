#include <gtest/gtest.h>

#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Template.h"
#include "engine/pool/ObjectPool.h"
#include "support/Harness.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Records where its object was when it was enabled.
class EnablePosition : public engine::Behaviour {
 public:
  void OnEnable() override { seen.push_back(transform().position()); }
  std::vector<Vector3> seen;
};

// Counts ReserveStorage calls, and which of them came after a hook.
class ReserveCount : public engine::Behaviour {
 public:
  void ReserveStorage() override {
    ++reserved;
    afterAHook += hooked;
  }
  void Awake() override { hooked = true; }
  int reserved = 0, afterAHook = 0;
  bool hooked = false;
};

class ObjectPoolTest : public testing_support::WorldTest {
 protected:
  ObjectPoolTest() {
    engine::Registry::Get().Component<EnablePosition>("PoolTestEnablePosition");
    engine::Registry::Get().Component<ReserveCount>("PoolTestReserveCount");
    UseTempAssets();
    WriteAsset("templates/Coin.json",
               R"({"name": "Coin", "components": [{"type": "PoolTestEnablePosition"}]})");
    WriteAsset("templates/Gem.json", R"({"name": "Gem"})");
    coin = engine::Assets::Get().Load<engine::Template>("Coin");
    gem = engine::Assets::Get().Load<engine::Template>("Gem");
  }
  engine::ObjectPool& pool() { return engine::ObjectPool::Of(*world); }
  std::shared_ptr<engine::Template> coin, gem;
};

TEST_F(ObjectPoolTest, ReusesTheMostRecentlyReturnedInstanceOfThatTemplate) {
  GameObject& a = pool().Spawn(coin, {1, 0, 0});
  GameObject& b = pool().Spawn(coin, {2, 0, 0});
  GameObject& g = pool().Spawn(gem, {0, 0, 0});
  pool().Despawn(a);
  pool().Despawn(b);
  pool().Despawn(g);
  EXPECT_FALSE(a.activeSelf());
  // The returned gem is not counted: the number covers the coin template alone.
  EXPECT_EQ(pool().AvailableCount(coin), 2);
  EXPECT_EQ(&pool().Spawn(coin, {5, 0, 0}), &b);  // last in, first out
  EXPECT_EQ(&pool().Spawn(coin, {6, 0, 0}), &a);
  EXPECT_NE(&pool().Spawn(coin, {7, 0, 0}), &a);  // none left: a new one
  EXPECT_EQ(&pool().Spawn(gem, {0, 0, 0}), &g);   // templates keep their own instances
}

TEST_F(ObjectPoolTest, PlacesTheInstanceBeforeItIsEnabled) {
  GameObject& a = pool().Spawn(coin, {1, 2, 0});
  pool().Despawn(a);
  pool().Spawn(coin, {3, 4, 0});
  // The second Spawn reuses this instance, so one component has seen both enables. If the pool
  // enabled it before moving it, the second entry would still be (1, 2, 0).
  const auto& seen = a.GetComponent<EnablePosition>()->seen;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], Vector3(1, 2, 0));
  EXPECT_EQ(seen[1], Vector3(3, 4, 0));
}

// Reserved instances wait inactive, with no hook run yet: their first spawn places them and only
// then wakes them, as for an instance built at that moment. Reserving again tops up, never more.
TEST_F(ObjectPoolTest, ReservedInstancesWaitWithoutHooksUntilTheirFirstSpawnPlacesThem) {
  auto& holder = world->CreateGameObject("Holder");
  pool().Reserve(coin, 2, &holder.transform());
  EXPECT_EQ(pool().AvailableCount(coin), 2);
  ASSERT_EQ(holder.transform().childCount(), 2);
  GameObject& waiting = holder.transform().GetChild(1)->gameObject();
  EXPECT_FALSE(waiting.activeSelf());
  EXPECT_TRUE(waiting.GetComponent<EnablePosition>()->seen.empty());
  pool().Reserve(coin, 2, &holder.transform());
  pool().Reserve(coin, 1, &holder.transform());
  EXPECT_EQ(holder.transform().childCount(), 2);

  GameObject& spawned = pool().Spawn(coin, {4, 5, 0});
  EXPECT_EQ(&spawned, &waiting);  // the last made comes out first
  EXPECT_TRUE(spawned.activeInHierarchy());
  EXPECT_EQ(spawned.GetComponent<EnablePosition>()->seen, std::vector<Vector3>{Vector3(4, 5, 0)});
  EXPECT_EQ(pool().AvailableCount(coin), 1);
  pool().Reserve(coin, 3);
  EXPECT_EQ(pool().AvailableCount(coin), 3);
}

// Each behaviour of a reserved tree, root and children, sizes its storage once, before any hook;
// instances built at a spawn, or spawned again, are not asked.
TEST_F(ObjectPoolTest, ReservedInstancesSizeTheirStorageOnceBeforeAnyHook) {
  WriteAsset("templates/Crate.json", R"({"name": "Crate",
    "components": [{"type": "PoolTestReserveCount"}],
    "children": [{"name": "Lid", "components": [{"type": "PoolTestReserveCount"}]}]})");
  auto crate = engine::Assets::Get().Load<engine::Template>("Crate");
  const auto counts = [](GameObject& o) {
    const ReserveCount& root = *o.GetComponent<ReserveCount>();
    const ReserveCount& lid = *o.transform().GetChild(0)->gameObject().GetComponent<ReserveCount>();
    return std::vector<int>{root.reserved, root.afterAHook, lid.reserved, lid.afterAHook};
  };
  pool().Reserve(crate, 1);
  pool().Reserve(crate, 1);  // nothing to top up
  GameObject& reserved = pool().Spawn(crate, {0, 0, 0});
  GameObject& built = pool().Spawn(crate, {1, 0, 0});
  pool().Despawn(reserved);
  pool().Reserve(crate, 1);  // the despawned one waits: nothing new
  pool().Spawn(crate, {2, 0, 0});
  EXPECT_EQ(counts(reserved), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(counts(built), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ObjectPoolTest, DespawnDestroysObjectsItDidNotMakeAndSkipsDestroyedInstances) {
  GameObject& other = world->CreateGameObject("Other");
  // A Ref compares equal to null once its object is destroyed, which makes it fit to check
  // afterwards where the plain reference is not.
  engine::Ref<GameObject> otherRef = &other;
  // The pool did not create this object and has no template to file it under, so it destroys it
  // instead of keeping it.
  pool().Despawn(other);
  GameObject& a = pool().Spawn(coin, {0, 0, 0});
  engine::Ref<GameObject> aRef = &a;
  pool().Despawn(a);
  world->Destroy(a);  // destroyed while waiting for reuse
  // Destruction waits for the end of the frame, so both objects are really gone only after this
  // step.
  Step();
  EXPECT_EQ(otherRef, nullptr);
  EXPECT_EQ(aRef, nullptr);
  // The pool's latest entry for this template is now dead. It has to be passed over, and the
  // caller must still get a live, active object.
  GameObject& fresh = pool().Spawn(coin, {0, 0, 0});
  EXPECT_TRUE(fresh.activeInHierarchy());
}

}  // namespace

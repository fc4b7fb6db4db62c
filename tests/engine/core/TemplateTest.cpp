// Template clones: references inside a clone point inside that clone, placement before Awake, and
// clones under an inactive parent.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/scene/SceneManager.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how a template's clones are wired, placed and woken, and how a template can be queried
// without creating objects. The fixture loads Turret before each test body; the cloning tests turn
// it into objects through Instantiate or a loaded scene, and ExpectPointsInside checks the
// references of such a clone. What happened during waking is seen afterwards, through values the
// components stored and the calls TakeCalls returns. The last two tests write their own JSON
// templates, read components straight from them and check that the world stays empty.
class TemplateTest : public CoreTest {
 protected:
  // Turret.json: a Linker whose Target and Peer name its own child "Turret/Muzzle", and a Recorder.
  std::shared_ptr<engine::Template> turret = engine::Assets::Get().Load<engine::Template>("Turret");

  // Compares addresses, not just names: each Turret clone has a child called Muzzle, so a
  // reference into another clone would look right by name alone. The clone must already be awake,
  // because seenTarget stays "unset" until then.
  static void ExpectPointsInside(engine::GameObject& clone) {
    SCOPED_TRACE(clone.path());
    const Linker& linker = *clone.GetComponent<Linker>();
    engine::GameObject* muzzle = &clone.transform().Find("Muzzle")->gameObject();
    EXPECT_EQ(linker.Target.get(), muzzle);
    EXPECT_EQ(linker.Peer.get(), muzzle->GetComponent<Stats>().get());
    EXPECT_EQ(linker.seenTarget, "Muzzle");
  }
};

TEST_F(TemplateTest, EachCloneRefersToItsOwnChild) {
  engine::GameObject& first = world->Instantiate(*turret);
  engine::GameObject& second = world->Instantiate(*turret);
  // Both clones exist before either is checked, so a second Instantiate that redirected the first
  // clone's references would show up.
  ExpectPointsInside(first);
  ExpectPointsInside(second);
}

TEST_F(TemplateTest, TemplateObjectsInASceneReferToTheirOwnChild) {
  world->scenes().LoadSceneNow("Turrets");  // two "Turret" roots and a renamed one
  const auto& roots = world->scenes().GetActiveScene()->roots;
  // Stops the test on a wrong count, since roots[1] and roots[2] are indexed below.
  ASSERT_EQ(roots.size(), 3u);
  for (engine::GameObject* clone : roots) ExpectPointsInside(*clone);
  EXPECT_EQ(roots[1]->transform().position(), engine::Vector3(4, 0));
  EXPECT_EQ(roots[2]->name(), "Renamed");
}

TEST_F(TemplateTest, InstantiateAtAPositionPlacesTheCloneBeforeItsAwake) {
  engine::GameObject& parent = world->CreateGameObject("Parent");
  parent.transform().SetPosition({1, 1});
  parent.transform().SetLocalScale({2, 2, 1});
  engine::GameObject& free = world->Instantiate(*turret, {5, 6, 0}, 30);
  engine::GameObject& child = world->Instantiate(*turret, {-2, 3, 0}, 0, &parent.transform());
  EXPECT_EQ(free.GetComponent<Recorder>()->awakePosition, engine::Vector3(5, 6, 0));
  EXPECT_FLOAT_EQ(free.transform().rotation(), 30);
  EXPECT_EQ(child.GetComponent<Recorder>()->awakePosition, engine::Vector3(-2, 3, 0));
  // The position given to Instantiate is in world space even with a parent. With the parent at (1,
  // 1) and scale 2, world (-2, 3) becomes ((-2 - 1) / 2, (3 - 1) / 2) = (-1.5, 1).
  EXPECT_EQ(child.transform().localPosition(), engine::Vector3(-1.5f, 1, 0));
}

TEST_F(TemplateTest, CloneUnderAnInactiveParentWaitsForItsActivation) {
  engine::GameObject& parent = world->CreateGameObject("Parent");
  parent.SetActive(false);
  engine::GameObject& clone = world->Instantiate(*turret, &parent.transform());
  // Passing frames must not wake the clone; it takes the activation below.
  Step(2);
  EXPECT_THAT(TakeCalls(), IsEmpty());
  EXPECT_EQ(clone.GetComponent<Linker>()->seenTarget, "unset");
  parent.SetActive(true);
  // No Step follows SetActive, so both calls must have been made inside it, Awake first.
  EXPECT_THAT(TakeCalls(), ElementsAre("Turret.Awake", "Turret.OnEnable"));
  ExpectPointsInside(clone);
}

TEST_F(TemplateTest, ReadsTheRootComponentsFieldsWithoutBuilding) {
  UseTempAssets();
  // The child's Speed of 9 differs from the root's 3.5, so reading the wrong object would be
  // noticed.
  WriteAsset("templates/Crate.json",
             R"({"name": "Crate", "components": [{"type": "Recorder"},
                 {"type": "Stats", "Speed": 3.5, "Title": "heavy"}],
                 "children": [{"name": "Lid", "components": [{"type": "Stats", "Speed": 9}]}]})");
  // BigCrate lists no components itself, so a Speed of 3.5 can only come from Crate.
  WriteAsset("templates/BigCrate.json", R"({"template": "Crate", "name": "BigCrate"})");
  WriteAsset(
      "templates/BadCrate.json",
      "{\"name\": \"BadCrate\", \"components\": [\n  {\"type\": \"Stats\", \"Speed\": \"x\"}]}");
  auto load = [](const char* name) { return engine::Assets::Get().Load<engine::Template>(name); };
  const struct {
    const char* name;
    std::shared_ptr<engine::Template> tmpl;
    bool found;
    float speed;
  } cases[] = {
      {"the root's component, not the child's", load("Crate"), true, 3.5f},
      {"through the template it is made from", load("BigCrate"), true, 3.5f},
      {"Stats only on a child", turret, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Stats for each case keeps one case's Speed out of the next; the not-found case expects
    // it to be still 0.
    Stats stats;
    EXPECT_EQ(c.tmpl->ReadRootComponent(stats), c.found);
    EXPECT_FLOAT_EQ(stats.Speed, c.speed);
  }
  EXPECT_TRUE(world->objects().empty());
  Stats stats;
  try {
    load("BadCrate")->ReadRootComponent(stats);
    ADD_FAILURE() << "no LoadError";
  } catch (const engine::LoadError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("BadCrate.json:2: object 'BadCrate', component "
                                               "'Stats', field 'Speed': expected a number"));
  }
}

// The components a tree built from a template would have, read without building: nested templates
// are followed and named by the object that uses them; one that holds itself is refused at once.
TEST_F(TemplateTest, ListsTheComponentsOfItsTreeWithoutBuilding) {
  UseTempAssets();
  WriteAsset("templates/Wheel.json",
             R"({"name": "Wheel", "components": [{"type": "Stats", "Title": "wheel"}]})");
  WriteAsset("templates/Cart.json",
             R"({"name": "Cart", "components": [{"type": "Recorder"}],
                 "children": [{"template": "Wheel", "name": "Front"},
                              {"name": "Axle", "children": [{"template": "Wheel"}]}]})");
  // Two self-references make the tree double at each level: following them only ten levels deep
  // would already mean 1024 branches.
  WriteAsset("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"},
                                        {"template": "Loop"}]})");
  std::vector<std::string> seen;
  engine::Assets::Get().Load<engine::Template>("Cart")->ForEachComponent(
      [&](const std::string& path, const nlohmann::json& c) {
        seen.push_back(path + " " + c.value("type", std::string()));
      });
  // The order counts: a parent's components come before its children's. Front replaces the name
  // Wheel, the unnamed use keeps it, and Axle has no entry of its own because it has no
  // components.
  EXPECT_EQ(seen, (std::vector<std::string>{"Cart Recorder", "Cart/Front Stats",
                                            "Cart/Axle/Wheel Stats"}));
  EXPECT_EQ(world->objects().size(), 0u);
  try {
    engine::Assets::Get().Load<engine::Template>("Loop")->ForEachComponent(
        [](const std::string&, const nlohmann::json&) {});
    ADD_FAILURE() << "a template that holds itself was listed";
  } catch (const engine::LoadError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("templates include each other: 'Loop'"));
  }
}

}  // namespace
}  // namespace core_test

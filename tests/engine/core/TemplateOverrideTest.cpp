// Objects made from a template override its components' fields by type ("#n" for a later one of
// the type), its tree's objects by path, and add components and children; references in overrides
// point inside the clone. Every mistake in an override names its file and line, the template and
// the field.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/scene/SceneManager.h"

namespace core_test {
namespace {

using ::testing::HasSubstr;

// Builds objects from a small family of templates and checks that overrides land on the right
// component of the right clone, that readers working without a build see the same values, and that
// mistakes are located. The constructor writes the shared templates; tests add scenes or further
// templates and clear the asset cache between rows. Variants stack: HugeBox is made from BigBox,
// which is made from Box, and a scene object can add a last layer. StatsOf and Below find the
// parts to compare.
class TemplateOverrideTest : public CoreTest {
 protected:
  // The speeds 1, 2, 3 and 4 are all different, so a wrong value tells which component was read or
  // changed. References start with the template's own root name, as in 'Box/Lid', not with the
  // name an object gets in a scene.
  TemplateOverrideTest() {
    UseTempAssets();
    // Box: two Stats and a Linker on the root; a child with a grandchild; a Wheel made from a
    // template of its own.
    WriteAsset("templates/Box.json", R"({"name": "Box", "components": [
        {"type": "Stats", "Speed": 1, "Title": "box"}, {"type": "Stats", "Speed": 2},
        {"type": "Linker", "Target": "Box/Lid"}],
      "children": [{"name": "Lid", "components": [{"type": "Stats", "Speed": 3}],
                    "children": [{"name": "Knob"}]},
                   {"template": "Wheel"}]})");
    WriteAsset(
        "templates/Wheel.json",
        R"({"name": "Wheel", "components": [{"type": "Stats", "Speed": 4, "Title": "wheel"}]})");
    // A variant of Box, and a variant of that.
    WriteAsset("templates/BigBox.json", R"({"template": "Box", "name": "BigBox",
      "components": [{"type": "Stats", "Title": "big"}],
      "children": [{"path": "Lid", "components": [{"type": "Stats", "Speed": 30}]}]})");
    // The reference starts with 'BigBox', the template this variant is made from, and reaches
    // Wheel, which comes from Box one layer further down.
    WriteAsset("templates/HugeBox.json", R"({"template": "BigBox", "name": "HugeBox",
      "components": [{"type": "Linker", "Target": "BigBox/Wheel"}]})");
  }

  // The tests index the result the way overrides count: entry 0 is what 'Stats' means and entry 1
  // is 'Stats#1'.
  static std::vector<engine::Ref<Stats>> StatsOf(engine::GameObject& o) {
    std::vector<engine::Ref<Stats>> found;
    o.GetComponents<Stats>(found);
    return found;
  }
  // Throws with both paths instead of handing back null, so a wrong path fails the test with a
  // readable message.
  static engine::GameObject& Below(engine::GameObject& o, const std::string& path) {
    engine::Transform* t = o.transform().Find(path);
    if (!t) throw std::out_of_range("no " + path + " below " + o.path());
    return t->gameObject();
  }
};

TEST_F(TemplateOverrideTest, AnOverrideChangesOnlyWhatItNamesInsideItsOwnClone) {
  // Each object text is used for two copies in one scene, and check runs on each root. An override
  // that leaked into the template or a reference into the other copy would show in one of them.
  const struct {
    const char* name;
    std::string object;  // the fields after "template"; "name" is added for each of two copies
    std::function<void(engine::GameObject& root)> check;
  } cases[] = {
      {"a root component's field", R"("template": "Box",
         "components": [{"type": "Stats", "Speed": 9}])",
       [](engine::GameObject& root) {
         EXPECT_FLOAT_EQ(StatsOf(root)[0]->Speed, 9);
         EXPECT_EQ(StatsOf(root)[0]->Title, "box");  // the template's other fields stay
         EXPECT_FLOAT_EQ(StatsOf(root)[1]->Speed, 2);
       }},
      {"the second component of a type", R"("template": "Box",
         "components": [{"type": "Stats#1", "Speed": 8}])",
       [](engine::GameObject& root) {
         // Numbers after '#' count from 0, so '#1' is the second Stats and the first keeps its
         // template value.
         EXPECT_FLOAT_EQ(StatsOf(root)[0]->Speed, 1);
         EXPECT_FLOAT_EQ(StatsOf(root)[1]->Speed, 8);
       }},
      {"objects of the tree by path", R"("template": "Box",
         "children": [{"path": "Lid/Knob", "position": [1, 2]},
                      {"path": "Lid", "components": [{"type": "Stats", "Speed": 7}]}])",
       [](engine::GameObject& root) {
         // Only two numbers are given, and z comes out as 0. The row lists 'Lid/Knob' before
         // 'Lid', so an entry for a deeper object does not depend on one for its parent.
         EXPECT_EQ(Below(root, "Lid/Knob").transform().localPosition(), engine::Vector3(1, 2, 0));
         EXPECT_FLOAT_EQ(Below(root, "Lid").GetComponent<Stats>()->Speed, 7);
       }},
      {"a template inside the template", R"("template": "Box",
         "children": [{"path": "Wheel", "components": [{"type": "Stats", "Title": "spare"}]}])",
       [](engine::GameObject& root) {
         // Wheel comes from a template of its own, and an override from outside changes Title
         // while Wheel.json still supplies Speed.
         EXPECT_EQ(Below(root, "Wheel").GetComponent<Stats>()->Title, "spare");
         EXPECT_FLOAT_EQ(Below(root, "Wheel").GetComponent<Stats>()->Speed, 4);
       }},
      {"references named as the template names its own", R"("template": "Box",
         "components": [{"type": "Linker", "Target": "Box/Lid/Knob", "Peer": "Box/Wheel"}])",
       [](engine::GameObject& root) {
         const Linker& linker = *root.GetComponent<Linker>();
         // The scene object is called First or Second, yet the override says 'Box/Lid/Knob'.
         // Comparing addresses shows that it resolved to the Knob of this very clone.
         EXPECT_EQ(linker.Target.get(), &Below(root, "Lid/Knob"));
         EXPECT_EQ(linker.Peer.get(), Below(root, "Wheel").GetComponent<Stats>().get());
       }},
      {"a new child after the template's own", R"("template": "Box",
         "children": [{"name": "Handle", "components": [{"type": "Stats", "Speed": 5}]}])",
       [](engine::GameObject& root) {
         // Lid and Wheel are the first two children, so Handle must be at index 2. The count is
         // asserted first because the next line indexes the list.
         ASSERT_EQ(root.transform().childCount(), 3);
         EXPECT_EQ(root.transform().children()[2]->gameObject().name(), "Handle");
         EXPECT_FLOAT_EQ(Below(root, "Handle").GetComponent<Stats>()->Speed, 5);
       }},
      {"components added after the root's own and below it, referring inside the clone",
       R"("template": "Box",
         "addComponents": [{"type": "Linker", "Target": "Box/Lid"}, {"type": "Stats", "Speed": 5}],
         "children": [{"path": "Lid/Knob", "addComponents": [{"type": "Stats", "Speed": 6}]}])",
       [](engine::GameObject& root) {
         std::vector<engine::Ref<Linker>> linkers;
         root.GetComponents<Linker>(linkers);
         ASSERT_EQ(linkers.size(), 2u);
         // Entry 0 is the template's own Linker. The added one is entry 1 and resolves its target
         // by the template's names too.
         EXPECT_EQ(linkers[1]->Target.get(), &Below(root, "Lid"));
         ASSERT_EQ(StatsOf(root).size(), 3u);
         EXPECT_FLOAT_EQ(StatsOf(root)[0]->Speed, 1);  // the template's own come first
         EXPECT_FLOAT_EQ(StatsOf(root)[2]->Speed, 5);
         // Knob has no component in the template, so the Stats found here can only be the added
         // one.
         EXPECT_FLOAT_EQ(Below(root, "Lid/Knob").GetComponent<Stats>()->Speed, 6);
       }},
      {"a variant of a variant, the outermost last", R"("template": "HugeBox",
         "components": [{"type": "Stats", "Speed": 6}])",
       [](engine::GameObject& root) {
         // Title goes from 'box' to 'big' in BigBox and is left alone above that, while Speed
         // stays 1 until the scene object sets 6. Each layer changes just the fields it names.
         EXPECT_EQ(StatsOf(root)[0]->Title, "big");
         EXPECT_FLOAT_EQ(StatsOf(root)[0]->Speed, 6);
         EXPECT_FLOAT_EQ(Below(root, "Lid").GetComponent<Stats>()->Speed, 30);
         EXPECT_EQ(root.GetComponent<Linker>()->Target.get(), &Below(root, "Wheel"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    // Both copies sit in the same scene file, with the overrides spliced in after each name.
    WriteScene("Made", std::string("{\"objects\": [{\"name\": \"First\", ") + c.object +
                           "},\n {\"name\": \"Second\", " + c.object + "}]}");
    engine::Assets::Get().ClearCache();
    world->scenes().LoadSceneNow("Made");
    for (const char* root : {"First", "Second"}) {
      SCOPED_TRACE(root);
      c.check(Object(root));
    }
  }
}

// A template's own readers see its overrides as building would, without building anything.
TEST_F(TemplateOverrideTest, ReadersWithoutBuildingSeeTheOverrides) {
  auto load = [](const char* name) { return engine::Assets::Get().Load<engine::Template>(name); };
  // A plain local that belongs to no object, which is enough because the reader only fills in
  // fields.
  Stats stats;
  ASSERT_TRUE(load("HugeBox")->ReadRootComponent(stats));
  EXPECT_EQ(stats.Title, "big");
  // Neither variant touches the speed of the root's first Stats, so Box's 1 shows through both of
  // them.
  EXPECT_FLOAT_EQ(stats.Speed, 1);
  std::vector<std::string> seen;
  load("HugeBox")->ForEachComponent([&](const std::string& path, const nlohmann::json& c) {
    // A missing field is replaced by empty text, so the second Stats, which has no title, gives
    // 'HugeBox Stats' followed by two spaces.
    seen.push_back(path + " " + c["type"].get<std::string>() + " " + c.value("Title", "") + " " +
                   c.value("Target", ""));
  });
  // Paths start with the outermost variant's name, while Target keeps the text written in the
  // file, because nothing is resolved without a build. Knob does not appear since it has no
  // component.
  EXPECT_EQ(seen, (std::vector<std::string>{"HugeBox Stats big ", "HugeBox Stats  ",
                                            "HugeBox Linker  BigBox/Wheel", "HugeBox/Lid Stats  ",
                                            "HugeBox/Wheel Stats wheel "}));
  EXPECT_TRUE(world->objects().empty());
  // A component a variant adds is the root's when the template has none of its type, and only
  // then; a variant above it overrides it like any other.
  WriteAsset("templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
  WriteAsset("templates/StatCrate.json", R"({"template": "Crate", "name": "StatCrate",
    "addComponents": [{"type": "Stats", "Speed": 7, "Title": "added"}]})");
  // The override has to find a component that its base template only adds, not one the plain Crate
  // lists.
  WriteAsset("templates/FastCrate.json", R"({"template": "StatCrate", "name": "FastCrate",
    "components": [{"type": "Stats", "Speed": 8}]})");
  // Box already has Stats on its root, so the added one comes later and the reader still gives
  // 'box' and 1.
  WriteAsset("templates/MoreBox.json", R"({"template": "Box", "name": "MoreBox",
    "addComponents": [{"type": "Stats", "Title": "more"}]})");
  const struct {
    const char* name;
    const char* title;
    float speed;
  } readers[] = {{"StatCrate", "added", 7}, {"FastCrate", "added", 8}, {"MoreBox", "box", 1}};
  for (const auto& r : readers) {
    SCOPED_TRACE(r.name);
    // Made new for each row, so a field that was not read cannot keep the value of the row before.
    Stats read;
    ASSERT_TRUE(load(r.name)->ReadRootComponent(read));
    EXPECT_EQ(read.Title, r.title);
    EXPECT_FLOAT_EQ(read.Speed, r.speed);
  }
  seen.clear();
  load("FastCrate")->ForEachComponent([&](const std::string& path, const nlohmann::json& c) {
    seen.push_back(path + " " + c["type"].get<std::string>() + " " + c.value("Title", ""));
  });
  // The added component and its override come out as one merged entry under the outer name, not as
  // two.
  EXPECT_EQ(seen, (std::vector<std::string>{"FastCrate Stats added"}));
  // A variant of itself is refused, not followed until the stack runs out.
  WriteAsset("templates/Loop.json", R"({"template": "Loop", "name": "Loop"})");
  EXPECT_THROW(load("Loop")->ReadRootComponent(stats), engine::LoadError);
  EXPECT_THROW(load("Loop")->ForEachComponent([](const std::string&, const nlohmann::json&) {}),
               engine::LoadError);
}

TEST_F(TemplateOverrideTest, EachMistakeNamesTheLineTheTemplateAndTheField) {
  WriteAsset("templates/BadBox.json",
             "{\"template\": \"Box\", \"name\": \"BadBox\", \"components\": [\n"
             "  {\"type\": \"Stats\", \"Speed\": \"fast\"}]}");
  const struct {
    const char* name;
    const char* overrides;  // line 3 of the scene, after an object made from Box
    std::string where;      // from the scene's file name on
    const char* what;
  } cases[] = {
      {"an unknown type", R"("components": [{"type": "Nope"}])",
       "Bad.json:3: object 'T', component 'Nope' (overrides template 'Box')",
       "unknown component type 'Nope'"},
      {"a type the object has not", R"("components": [{"type": "Recorder"}])",
       "Bad.json:3: object 'T', component 'Recorder' (overrides template 'Box')",
       "'T' has no Recorder to override"},
      {"#n beyond the count", R"("components": [{"type": "Stats#2"}])",
       "Bad.json:3: object 'T', component 'Stats#2' (overrides template 'Box')",
       "'T' has 2 Stats (#0 to #1)"},
      {"#n that is no number", R"("components": [{"type": "Stats#one"}])",
       "Bad.json:3: object 'T', component 'Stats#one'", "expected a component number after '#'"},
      {"no type", R"("components": [{"Speed": 1}])", "Bad.json:3: object 'T' (overrides",
       "a component override needs a \"type\""},
      {"an unknown field", R"("components": [{"type": "Stats", "Sped": 1}])",
       "Bad.json:3: object 'T', component 'Stats', field 'Sped' (overrides template 'Box')",
       "unknown field 'Sped' of Stats"},
      {"a bad value", R"("components": [{"type": "Stats", "Speed": "fast"}])",
       "Bad.json:3: object 'T', component 'Stats', field 'Speed' (overrides template 'Box')",
       "expected a number, got a string"},
      {"a value its type refuses", R"("components": [{"type": "Stats", "Count": -1}])",
       "Bad.json:3: object 'T', component 'Stats' (overrides template 'Box')",
       "Count must not be negative"},
      {"a reference to nothing in the clone",
       R"("components": [{"type": "Linker", "Target": "Box/Ghost"}])",
       "Bad.json:3: object 'T', component 'Linker', field 'Target' (overrides template 'Box')",
       "reference 'Box/Ghost' names no object in template 'Box'"},
      {"a path to nothing", R"("children": [{"path": "Lid/Nob"}])",
       "Bad.json:3: object 'T' (overrides template 'Box')",
       "path 'Lid/Nob' names no object below 'T'"},
      {"a field of an object in the tree",
       R"("children": [{"path": "Lid", "components": [{"type": "Stats", "Speed": []}]}])",
       "Bad.json:3: object 'T/Lid', component 'Stats', field 'Speed' (overrides template 'Box')",
       "expected a number"},
      {"renaming an object in the tree", R"("children": [{"path": "Lid", "name": "Top"}])",
       "Bad.json:3: object 'T/Lid', field 'name' (overrides template 'Box')",
       "an object inside a template can have overridden only"},
      {"an added component of an unknown type", R"("addComponents": [{"type": "Nope"}])",
       "Bad.json:3: object 'T', component 'Nope' (overrides template 'Box')",
       "unknown component type 'Nope'"},
      {"a bad value in an added component",
       R"("children": [{"path": "Lid", "addComponents": [{"type": "Stats", "Speed": "x"}]}])",
       "Bad.json:3: object 'T/Lid', component 'Stats', field 'Speed' (overrides template 'Box')",
       "expected a number, got a string"},
      {"added components that are no list", R"("addComponents": {"type": "Stats"})",
       "Bad.json:3: object 'T' (overrides template 'Box')", "\"addComponents\" must be a list"},
      {"a new child after another below an object of the tree",
       R"("children": [{"path": "Lid", "children": [{"name": "A"},
         {"name": "B", "components": [{"type": "Nope"}]}]}])",
       "Bad.json:4: object 'T/Lid/B', component 'Nope' (overrides template 'Box')",
       "unknown component type 'Nope'"},
      {"a new child made from a template below an object of the tree",
       R"("children": [{"path": "Lid", "children": [{"template": "Wheel", "name": "W",
         "components": [{"type": "Stats", "Speed": "x"}]}]}])",
       "Bad.json:4: object 'T/Lid/W', component 'Stats', field 'Speed'",
       "expected a number, got a string"},
      {"a mistake in a variant's own file", "\"position\": [0, 0]",
       "BadBox.json:2: object 'T', component 'Stats', field 'Speed' (overrides template 'Box'; "
       "template 'BadBox', used by ",
       "expected a number, got a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    // The row about a variant is picked out by the word in its name, so another row named with
    // that word would be built from BadBox too.
    const bool variant = std::string(c.name).find("variant") != std::string::npos;
    WriteScene("Bad", std::string("{\"objects\": [\n  {\"template\": \"") +
                          (variant ? "BadBox" : "Box") + "\", \"name\": \"T\",\n   " + c.overrides +
                          "}]}\n");
    engine::Assets::Get().ClearCache();
    // Stays empty when nothing is thrown, and then the substring checks fail and report the
    // missing error.
    std::string message;
    try {
      world->scenes().LoadSceneNow("Bad");
    } catch (const engine::LoadError& e) {
      message = e.what();
    }
    // Place and reason are checked apart, because several rows end where before the rest of the
    // location, such as the scene path after 'used by'.
    EXPECT_THAT(message, HasSubstr(c.where));
    EXPECT_THAT(message, HasSubstr(c.what));
    // Holds for faults found late as well: a dangling reference comes to light only once the
    // objects it could name are known.
    EXPECT_TRUE(world->objects().empty());
  }
}

// A plain object, a template's base included, lists its components in "components" only.
TEST_F(TemplateOverrideTest, OnlyAnObjectMadeFromATemplateAddsComponents) {
  // The template is itself a plain object, so its 'addComponents' is wrong even though the object
  // that uses it is made from a template.
  WriteAsset("templates/Adder.json", R"({"name": "Adder", "addComponents": [{"type": "Stats"}]})");
  // The first object carries the key itself and the second gets it through Adder. Both must give
  // the same reason, so the rule is applied to a template's root as it is to an object in a scene.
  for (const char* object : {R"({"name": "P", "addComponents": [{"type": "Stats"}]})",
                             R"({"template": "Adder", "name": "P"})"}) {
    SCOPED_TRACE(object);
    world = std::make_unique<engine::World>();
    WriteScene("Plain", std::string("{\"objects\": [") + object + "]}");
    engine::Assets::Get().ClearCache();
    std::string message;
    try {
      world->scenes().LoadSceneNow("Plain");
    } catch (const engine::LoadError& e) {
      message = e.what();
    }
    EXPECT_THAT(message, HasSubstr("field 'addComponents'"));
    // The message also has to tell the user where the components belong, not just that the field
    // is refused.
    EXPECT_THAT(message, HasSubstr("an object of its own lists every component in \"components\""));
    EXPECT_TRUE(world->objects().empty());
  }
}

}  // namespace
}  // namespace core_test

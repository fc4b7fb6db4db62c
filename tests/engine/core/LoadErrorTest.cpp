// Bad data: every kind of fault names the file, line, object path and field, and a failed build
// leaves nothing in the world and runs no hook.
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Resources.h"
#include "engine/core/scene/SceneManager.h"

namespace core_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct BadScene {
  const char* name;
  const char* objectLine;  // the object after "Good" (line 3 and on); ends the "objects" list
  const char* where;       // "<line>: object ..." as the message has it after the file name
  const char* what;
};

class LoadErrorTest : public CoreTest {
 protected:
  // The message of the LoadError that `load` throws, or "" when it throws none.
  template <class F>
  static std::string ErrorOf(F&& load) {
    // Only LoadError is turned into text. An exception of another type passes through and fails
    // the test that called this.
    try {
      load();
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(LoadErrorTest, EachFaultNamesFileLineObjectAndFieldAndLeavesNothingBehind) {
  const BadScene cases[] = {
      {"broken JSON", "    {\"name\": \"A\",}\n", ":3: broken JSON", ""},
      {"unknown component type",
       "    {\"name\": \"Root\", \"children\": [\n      {\"name\": \"Kid\",\n"
       "       \"components\": [{\"type\": \"Nope\"}]}]}\n",
       ":5: object 'Root/Kid', component 'Nope'", "unknown component type 'Nope'"},
      {"unknown field",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Sped\": 1}]}\n",
       ":4: object 'A', component 'Stats', field 'Sped'", "unknown field 'Sped' of Stats"},
      {"wrong value type",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Speed\": "
       "\"fast\"}]}\n",
       ":4: object 'A', component 'Stats', field 'Speed'", "expected a number, got a string"},
      {"unknown enum name",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Temper\": "
       "\"Grumpy\"}]}\n",
       ":4: object 'A', component 'Stats', field 'Temper'",
       "'Grumpy' is not a Mood (one of: Calm, Angry)"},
      {"enum number that names no member",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Temper\": "
       "7}]}\n",
       ":4: object 'A', component 'Stats', field 'Temper'", "7 is not a value of Mood"},
      {"wrong type in a nested record",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"FirstWave\": "
       "{\"Count\": 1.5}}]}\n",
       ":4: object 'A', component 'Stats', field 'FirstWave.Count'",
       "expected a whole number, got a number"},
      {"object name not a string",
       "    {\"name\": \"Root\", \"children\": [\n      {\"name\": 5}]}\n",
       ":4: object 'Root', field 'name'", "expected a string, got a whole number"},
      {"unknown object layer", "    {\"name\": \"A\",\n     \"layer\": \"Lava\"}\n",
       ":4: object 'A', field 'layer'", "layer 'Lava' is not defined in the project settings"},
      {"unknown layer in a mask",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Mask\": [\"Player\", "
       "\"Lava\"]}]}\n",
       ":4: object 'A', component 'Stats', field 'Mask'",
       "layer 'Lava' is not defined in the project settings"},
      {"dangling reference",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Linker\",\n      \"Target\": "
       "\"A/Ghost\"}]}\n",
       ":4: object 'A', component 'Linker', field 'Target'",
       "reference 'A/Ghost' names no object in this file"},
      {"reference to an object without the component",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Linker\",\n      \"Peer\": "
       "\"Good\"}]}\n",
       ":4: object 'A', component 'Linker', field 'Peer'",
       "object 'Good' has no component of type"},
      {"rejected by its type's check once its fields are read",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Count\": -2}]}\n",
       ":3: object 'A', component 'Stats'", "Count must not be negative"},
      {"reference to a component number the object lacks",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Linker\",\n      \"Peer\": "
       "\"Good#1\"}]}\n",
       ":4: object 'A', component 'Linker', field 'Peer'",
       "object 'Good' has no component of type"},
      {"reference with a bad component number",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Linker\",\n      \"Peer\": "
       "\"Good#x\"}]}\n",
       ":4: object 'A', component 'Linker', field 'Peer'", "expected a component number after '#'"},
      {"missing template", "    {\"name\": \"A\",\n     \"template\": \"Nowhere\"}\n",
       ":4: object 'A'", "template 'Nowhere' not found"},
      {"missing asset in a list of records",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\", \"Spawns\": [\n"
       "      {\"Key\": \"coin\", \"Prefab\": null},\n      {\"Key\": \"gem\", \"Prefab\": "
       "\"Nowhere\"}]}]}\n",
       ":5: object 'A', component 'Stats', field 'Spawns.Prefab'", "template 'Nowhere' not found"},
  };
  for (const BadScene& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets an empty world, so the check for leftover objects below sees this row's load
    // alone.
    world = std::make_unique<engine::World>();
    // Drops whatever the change of world recorded, so that the list holds only hooks run by the
    // load below.
    TakeCalls();
    // Good comes first and carries a Recorder, so a loader that built and woke objects as it read
    // them would leave Good in the world and an Awake in the calls. It has no Stats, which is what
    // the rows with a Peer of "Good" and "Good#1" rely on.
    WriteScene("Bad", std::string("{\"objects\": [\n    {\"name\": \"Good\", \"components\": "
                                  "[{\"type\": \"Recorder\"}]},\n") +
                          c.objectLine + "]}\n");
    const std::string message = ErrorOf([this] { world->scenes().LoadSceneNow("Bad"); });
    EXPECT_THAT(message, HasSubstr((assets / "scenes" / "Bad.json").string() + c.where));
    EXPECT_THAT(message, HasSubstr(c.what));
    // A load is all or nothing: the sound object ahead of the faulty one must not remain either.
    EXPECT_TRUE(world->objects().empty());
    EXPECT_THAT(TakeCalls(), IsEmpty());
  }
}

TEST_F(LoadErrorTest, BadTemplateFailsItsInstantiateAndLeavesTheWorldAsItWas) {
  UseTempAssets();
  const auto file = WriteAsset(
      "templates/Broken.json",
      "{\"name\": \"Broken\", \"components\": [{\"type\": \"Recorder\"}], \"children\": [\n"
      "  {\"name\": \"Part\", \"components\": [{\"type\": \"Stats\",\n"
      "    \"Count\": \"many\"}]}]}\n");
  Make("Bystander");
  TakeCalls();
  // Loading succeeds in spite of the bad Count, since a component's fields are read only when the
  // template is instantiated. A throw from this line would fail the test.
  auto tmpl = engine::Assets::Get().Load<engine::Template>("Broken");
  engine::GameObject& parent = world->CreateGameObject("Parent");
  // Instantiating under Parent puts the parent's name at the front of the path in the message,
  // 'Parent/Broken/Part', although the file knows nothing of Parent.
  const std::string message = ErrorOf([&] { world->Instantiate(*tmpl, &parent.transform()); });
  EXPECT_THAT(message,
              HasSubstr(file.string() +
                        ":3: object 'Parent/Broken/Part', component 'Stats', field 'Count'"));
  EXPECT_THAT(message, HasSubstr("expected a whole number, got a string"));
  // The two are Bystander and Parent. A template root left behind after its child failed would
  // make three.
  EXPECT_EQ(world->objects().size(), 2u);
  EXPECT_EQ(parent.transform().childCount(), 0);
  // Broken's Recorder is valid and comes before the faulty child, so an Awake here would mean that
  // hooks ran before the whole template was built.
  EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(LoadErrorTest, MissingFilesAreNamed) {
  UseTempAssets();
  // Valid JSON with a type nobody registered: the file is found, so the error must name it and the
  // line instead of saying that the resource was not found.
  WriteAsset("resources/Odd.json", "{\"type\": \"Unheard\"}");
  const struct {
    const char* what;
    std::function<void()> load;
    std::string message;
  } cases[] = {
      {"scene now", [this] { world->scenes().LoadSceneNow("Nowhere"); },
       "scene 'Nowhere' not found"},
      {"scene at the end of the frame", [this] { world->scenes().LoadScene("Nowhere"); },
       "scene 'Nowhere' not found"},
      {"scene in the background", [this] { world->scenes().LoadSceneAsync("Nowhere"); },
       "scene 'Nowhere' not found"},
      {"template", [] { engine::Assets::Get().Load<engine::Template>("Nowhere"); },
       "template 'Nowhere' not found"},
      {"resource", [] { engine::Resources::Load("Nowhere"); }, "resource 'Nowhere' not found"},
      {"resource of an unknown type", [] { engine::Resources::Load("Odd"); },
       (assets / "resources" / "Odd.json").string() + ":1: unknown data-asset type 'Unheard'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // LoadScene and LoadSceneAsync do their work later, but a scene that does not exist throws
    // from the call itself. Faults in the content of a file that exists are found later, when
    // there is no caller to throw to.
    EXPECT_THAT(ErrorOf(c.load), HasSubstr(c.message));
  }
}

TEST_F(LoadErrorTest, BrokenSceneAtTheEndOfTheFrameIsLoggedAndTheCurrentSceneStays) {
  WriteScene("Broken", "{\"objects\": [\n  {\"name\": \"A\",}]}");
  WriteAsset("scenes/Menu.json",
             "{\"objects\": [{\"name\": \"Title\", \"components\": [{\"type\": \"Recorder\"}]}]}");
  world->scenes().LoadSceneNow("Menu");
  // Does not throw, because the file exists. The text is at fault, and that comes out during the
  // Step below, as a log entry.
  world->scenes().LoadScene("Broken");
  Step();
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Scene 'Broken' was not loaded: " +
                                                  (assets / "scenes" / "Broken.json").string() +
                                                  ":2: broken JSON"));
  // Object() throws when nothing has that path, so not throwing is the check that Title is still
  // in the world.
  EXPECT_NO_THROW(Object("Title"));
  EXPECT_EQ(world->scenes().GetActiveScene()->name, "Menu");
}

TEST_F(LoadErrorTest, AssetNamesThatLeaveTheAssetFolderAreRefused) {
  // Two ways out of the folder that a name is looked up in: climbing with "..", and giving a path
  // built from the fixture directory.
  const std::string outside[] = {"../scenes/Game",
                                 (testing_support::FixtureDir() / "templates" / "Pickup").string()};
  for (const auto& name : outside)
    EXPECT_THAT(ErrorOf([&] { engine::Assets::Get().Load<engine::Template>(name); }),
                HasSubstr("asset name '" + name + "' leaves the asset folder"));
  // The same template loads under its plain name, so it was the form of the name that was refused
  // above, not the asset.
  EXPECT_NO_THROW(engine::Assets::Get().Load<engine::Template>("Pickup"));
}

}  // namespace
}  // namespace core_test

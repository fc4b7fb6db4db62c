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
using ::testing::Not;

// Writes faulty scenes, templates and resources to disk, loads them, and compares the error text
// with the place and reason expected. The larger tests walk a table: each row's load runs inside
// ErrorOf, which turns the LoadError into its message, and substring checks follow. Object counts
// and recorded hook calls then show that a failed build was undone. Rows of a test share the
// fixture's world unless the loop replaces it, and the template cache must be cleared when a row
// rewrites a template file. Broken text met at the end of a frame goes to the log instead of the
// caller.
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
    // Only a LoadError becomes a return value. Any other exception type passes through and fails
    // the running test, so a stray exception from the JSON library is not mistaken for a proper
    // load error.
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
      {"a whole number its field cannot hold",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Count\": "
       "4294967396}]}\n",
       ":4: object 'A', component 'Stats', field 'Count'",
       "4294967396 is out of range: this field holds -2147483648..2147483647"},
      {"a whole number below its field's range",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Count\": "
       "-2147483649}]}\n",
       ":4: object 'A', component 'Stats', field 'Count'",
       "-2147483649 is out of range: this field holds -2147483648..2147483647"},
      {"a negative count",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"FirstWave\": "
       "{\"Count\": -5}}]}\n",
       ":4: object 'A', component 'Stats', field 'FirstWave.Count'",
       "-5 is below 0, the least this field takes"},
      {"a layer mask number wider than 32 bits",
       "    {\"name\": \"A\", \"components\": [{\"type\": \"Stats\",\n      \"Mask\": "
       "4294967296}]}\n",
       ":4: object 'A', component 'Stats', field 'Mask'",
       "4294967296 is out of range: this field holds 0..4294967295"},
      {"a layer number that wraps to a layer",
       "    {\"name\": \"A\",\n     \"layer\": 4294967301}\n", ":4: object 'A', field 'layer'",
       "layer must be 0..31"},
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
  // Some rows hold whole numbers that would look valid if cut to 32 bits: the count 4294967396
  // would become 100, the layer 4294967301 would become 5 and the mask 4294967296 would become 0.
  // They are reported only if the range is checked before the value is narrowed.
  for (const BadScene& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    // Drained after the old world is replaced, so calls recorded before or during its teardown
    // cannot reach the IsEmpty check below.
    TakeCalls();
    // 'Good' is valid, comes first and carries a Recorder, so a build that kept finished objects
    // or ran their hooks before reading the rest would be noticed. It also serves the reference
    // rows as an existing object that lacks the wanted component.
    WriteScene("Bad", std::string("{\"objects\": [\n    {\"name\": \"Good\", \"components\": "
                                  "[{\"type\": \"Recorder\"}]},\n") +
                          c.objectLine + "]}\n");
    const std::string message = ErrorOf([this] { world->scenes().LoadSceneNow("Bad"); });
    EXPECT_THAT(message, HasSubstr((assets / "scenes" / "Bad.json").string() + c.where));
    EXPECT_THAT(message, HasSubstr(c.what));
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
  // Drops the hooks that ran for Bystander, leaving only calls caused by the failed Instantiate to
  // be seen at the end.
  TakeCalls();
  // Loading succeeds here, outside ErrorOf, because the text is well-formed JSON. The wrong type
  // of Count comes to light only when Instantiate reads the fields.
  auto tmpl = engine::Assets::Get().Load<engine::Template>("Broken");
  engine::GameObject& parent = world->CreateGameObject("Parent");
  // Building below a parent makes the error's object path start at 'Parent', while file and line
  // still point into the template.
  const std::string message = ErrorOf([&] { world->Instantiate(*tmpl, &parent.transform()); });
  EXPECT_THAT(message,
              HasSubstr(file.string() +
                        ":3: object 'Parent/Broken/Part', component 'Stats', field 'Count'"));
  EXPECT_THAT(message, HasSubstr("expected a whole number, got a string"));
  // Bystander and Parent are the two. The root 'Broken' reads without a fault before its child
  // fails, so it has to be taken out again, both from the world and from the parent's children.
  EXPECT_EQ(world->objects().size(), 2u);
  EXPECT_EQ(parent.transform().childCount(), 0);
  EXPECT_THAT(TakeCalls(), IsEmpty());
}

// An object made from a template reads what the template gives in the template's file: a mistake
// there names that file and line, then the object that uses it (and who uses that, when nested);
// what the object overrides still names its own file.
TEST_F(LoadErrorTest, AMistakeInATemplateNamesItsLineThenTheObjectThatUsesIt) {
  // The text in where breaks off at 'used by ' because the scene's path is known only at run time;
  // the loop appends it. The last row is the exception, since its fault lies in the scene itself.
  const struct {
    const char* name;
    std::string part;   // templates/Part.json
    const char* thing;  // the scene's object (line 2), made from a template
    std::string where;  // "<file>:<line>: ..." from the file name on
    const char* what;
  } cases[] = {
      {"a template name with a typo",
       "{\"name\": \"Part\", \"children\": [\n  {\"template\": \"Prat\"}]}",
       "{\"template\": \"Part\", \"name\": \"Thing\"}",
       "Part.json:2: object 'Thing/Prat' (template 'Part', used by ", "template 'Prat' not found"},
      {"an unknown field",
       "{\"name\": \"Part\", \"components\": [{\"type\": \"Stats\",\n  \"Sped\": 1}]}",
       "{\"template\": \"Part\", \"name\": \"Thing\"}",
       "Part.json:2: object 'Thing', component 'Stats', field 'Sped' (template 'Part', used by ",
       "unknown field 'Sped' of Stats"},
      {"a wrong value type",
       "{\"name\": \"Part\",\n \"components\": [{\"type\": \"Stats\",\n  \"Speed\": \"fast\"}]}",
       "{\"template\": \"Part\", \"name\": \"Thing\"}",
       "Part.json:3: object 'Thing', component 'Stats', field 'Speed' (template 'Part', used by ",
       "expected a number, got a string"},
      {"a reference resolved once the template is built",
       "{\"name\": \"Part\", \"components\": [{\"type\": \"Linker\",\n  \"Target\": "
       "\"Part/Ghost\"}]}",
       "{\"template\": \"Part\", \"name\": \"Thing\"}",
       "Part.json:2: object 'Thing', component 'Linker', field 'Target' (template 'Part', used by ",
       "reference 'Part/Ghost' names no object in template 'Part'"},
      {"a template inside a template",
       "{\"name\": \"Part\", \"components\": [{\"type\": \"Stats\",\n  \"Speed\": \"fast\"}]}",
       "{\"template\": \"Outer\", \"name\": \"Thing\"}",
       "Part.json:2: object 'Thing/Part', component 'Stats', field 'Speed' (template 'Part', used "
       "by "
       "{outer}:3, object 'Thing/Part'; template 'Outer', used by ",
       "expected a number, got a string"},
      {"a value the object overrides", "{\"name\": \"Part\"}",
       "{\"template\": \"Part\", \"name\": \"Thing\", \"layer\": \"Lava\"}",
       "Bad.json:2: object 'Thing', field 'layer': ", "layer 'Lava' is not defined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    WriteScene("Bad", std::string("{\"objects\": [\n  ") + c.thing + "]}\n");
    const auto part = WriteAsset("templates/Part.json", c.part);
    const auto outer = WriteAsset("templates/Outer.json",
                                  "{\"name\": \"Outer\",\n \"children\": [\n  "
                                  "{\"template\": \"Part\"}]}");
    // Each row writes Part.json under the same name, so a template cached by an earlier row would
    // hide the new text.
    engine::Assets::Get().ClearCache();
    std::string where = c.where;
    if (const auto at = where.find("{outer}"); at != std::string::npos)
      where.replace(at, 7, outer.string());
    const std::string scene = (assets / "scenes" / "Bad.json").string();
    const std::string message = ErrorOf([this] { world->scenes().LoadSceneNow("Bad"); });
    // rfind with position 0 can match only at the start, so this asks whether where begins with
    // 'Bad.json'. An overridden value belongs to the scene file, and its message must not blame
    // the template.
    if (where.rfind("Bad.json", 0) == 0) {
      EXPECT_THAT(message, HasSubstr((assets / "scenes").string() + "/" + where));
      EXPECT_THAT(message, Not(HasSubstr("(template")));
    } else {
      // Joins place, chain of users and reason into one string, which also fixes the order of the
      // parts and the closing '): ' between them.
      EXPECT_THAT(message, HasSubstr(part.parent_path().string() + "/" + where + scene +
                                     ":2, object 'Thing'): " + c.what));
    }
    EXPECT_THAT(message, HasSubstr(c.what));
    EXPECT_TRUE(world->objects().empty());
  }
}

TEST_F(LoadErrorTest, MissingFilesAreNamed) {
  UseTempAssets();
  // This file exists and parses, so the last row gets past the 'not found' check and fails on the
  // type name, with file and line.
  WriteAsset("resources/Odd.json", "{\"type\": \"Unheard\"}");
  // No frame is stepped in this test, so the scene loads meant for the end of the frame or the
  // background must notice a missing file in the call itself, while the caller can still catch the
  // error.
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
    EXPECT_THAT(ErrorOf(c.load), HasSubstr(c.message));
  }
}

// A data file linked to a device, or a huge one, fails at once by name instead of being read.
TEST_F(LoadErrorTest, FilesThatCannotBeDataAreRefusedByName) {
  UseTempAssets();
  const auto zero = assets / "scenes" / "Zero.json";
  // create_symlink does not make missing parent folders.
  std::filesystem::create_directories(zero.parent_path());
  // Reading /dev/zero never reaches an end, so the kind of file has to be checked before any read,
  // and through the link.
  std::filesystem::create_symlink("/dev/zero", zero);
  const auto huge = WriteAsset("templates/Huge.json", "{");
  // One byte over the limit is the smallest size that must be refused. The grown file is not valid
  // JSON either, so the expected 'refusing to read' shows that the size is checked before parsing.
  std::filesystem::resize_file(huge, engine::kMaxDataFileBytes + 1);  // sparse: costs no disk
  const auto folder = assets / "resources" / "Folder.json";
  std::filesystem::create_directories(folder);
  const struct {
    const char* what;
    std::function<void()> load;
    std::string message;
  } cases[] = {
      {"scene linked to /dev/zero", [this] { world->scenes().LoadSceneNow("Zero"); },
       "not a regular file: " + zero.string()},
      {"huge template", [] { engine::Assets::Get().Load<engine::Template>("Huge"); },
       "refusing to read " + huge.string()},
      {"folder as a resource", [] { engine::Resources::Load("Folder"); },
       "not a regular file: " + folder.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(ErrorOf(c.load), HasSubstr(c.message));
  }
}

// Templates that include each other would recurse until the stack runs out; so would nesting
// without end. Both are bad data named in a LoadError, and the world stays as it was.
TEST_F(LoadErrorTest, TemplateCyclesAndEndlessNestingAreLoadErrors) {
  UseTempAssets();
  // Gives the text of a template whose single child is made from the named template.
  auto holding = [](const std::string& name) {
    return "{\"name\": \"N\", \"children\": [{\"template\": \"" + name + "\"}]}";
  };
  WriteAsset("templates/Self.json", holding("Self"));
  WriteAsset("templates/Ping.json", holding("Pong"));
  WriteAsset("templates/Pong.json", holding("Ping"));
  // Closes the cycle through the root's own 'template' key instead of through a child, the second
  // way a template can include another.
  WriteAsset("templates/Variant.json", "{\"template\": \"Variant\", \"name\": \"V\"}");
  // Chain0 to Chain256 are 257 names, one more than the 256 levels allowed, so the error comes
  // well before the chain ends. Chain290, built at the end of the test, has only ten templates
  // from itself to Chain299.
  constexpr int kChain = 300;  // Chain0 holds Chain1 ... holds Chain299: no cycle, only deep
  for (int i = 0; i < kChain; ++i)
    WriteAsset("templates/Chain" + std::to_string(i) + ".json",
               i + 1 < kChain ? holding("Chain" + std::to_string(i + 1)) : "{\"name\": \"End\"}");
  std::string deep = "{\"name\": \"Leaf\"}";
  // Wraps the text from the inside out, giving 5001 nested objects with the leaf, far beyond the
  // 1024 levels named in the message. No template is involved, so this reaches the limit on
  // objects alone.
  for (int i = 0; i < 5000; ++i) deep = "{\"name\": \"L\", \"children\": [" + deep + "]}";
  WriteAsset("scenes/Deep.json", "{\"objects\": [" + deep + "]}");
  Make("Bystander");

  const struct {
    const char* what;
    std::string load;  // a template, or a scene when it starts with "scene:"
    std::string message;
  } cases[] = {
      {"itself", "Self", "templates include each other: Self -> Self"},
      {"through another", "Ping", "templates include each other: Ping -> Pong -> Ping"},
      {"a variant of itself", "Variant", "templates include each other: Variant -> Variant"},
      {"a long chain", "Chain0",
       "templates nest deeper than 256 levels: Chain0 -> Chain1 -> Chain2 -> ... -> Chain254 -> "
       "Chain255 -> Chain256"},
      {"deep objects", "scene:Deep", "objects nest deeper than 1024 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = ErrorOf([&] {
      // The prefix is 6 characters long, so 'scene:Deep' loads the scene 'Deep'. Loading and
      // building both happen inside ErrorOf, whichever of them reports the fault.
      if (c.load.rfind("scene:", 0) == 0) {
        world->scenes().LoadSceneNow(c.load.substr(6));
      } else {
        world->Instantiate(*engine::Assets::Get().Load<engine::Template>(c.load));
      }
    });
    EXPECT_THAT(message, HasSubstr(c.message));
    // The world is kept across the rows on purpose: the one object is Bystander, and leftovers of
    // any earlier row would add to the count.
    EXPECT_EQ(world->objects().size(), 1u);
  }
  // The bound leaves real nesting alone: a chain of a few templates builds.
  EXPECT_NO_THROW(world->Instantiate(*engine::Assets::Get().Load<engine::Template>("Chain290")));
}

TEST_F(LoadErrorTest, BrokenSceneAtTheEndOfTheFrameIsLoggedAndTheCurrentSceneStays) {
  WriteScene("Broken", "{\"objects\": [\n  {\"name\": \"A\",}]}");
  WriteAsset("scenes/Menu.json",
             "{\"objects\": [{\"name\": \"Title\", \"components\": [{\"type\": \"Recorder\"}]}]}");
  world->scenes().LoadSceneNow("Menu");
  // The call must not throw, since the file exists. Its text is judged when Step reaches the end
  // of the frame, where no caller is left to catch the error, so it is logged.
  world->scenes().LoadScene("Broken");
  Step();
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Scene 'Broken' was not loaded: " +
                                                  (assets / "scenes" / "Broken.json").string() +
                                                  ":2: broken JSON"));
  // The old scene may be torn down only once the new one has been read. Its object and its name
  // are checked separately, since either could be lost alone.
  EXPECT_NO_THROW(Object("Title"));
  EXPECT_EQ(world->scenes().GetActiveScene()->name, "Menu");
}

TEST_F(LoadErrorTest, AssetNamesThatLeaveTheAssetFolderAreRefused) {
  // One name climbs out with '..', the other is a path instead of a name. 'Pickup' given plainly
  // loads in the last check, so it is the form of the name that is refused.
  const std::string outside[] = {"../scenes/Game",
                                 (testing_support::FixtureDir() / "templates" / "Pickup").string()};
  for (const auto& name : outside)
    EXPECT_THAT(ErrorOf([&] { engine::Assets::Get().Load<engine::Template>(name); }),
                HasSubstr("asset name '" + name + "' leaves the asset folder"));
  EXPECT_NO_THROW(engine::Assets::Get().Load<engine::Template>("Pickup"));
}

}  // namespace
}  // namespace core_test

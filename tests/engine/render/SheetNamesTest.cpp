/*
 * Checks which sprite sheets engine::SheetNames reports for a scene by walking from it to the
 * templates, animators and resources it names. The fixture builds a small asset tree in a
 * temporary folder, the test writes JSON files that point at one another, and Of() is asked for
 * the sheets reached from the scene. The sheet files hold only empty objects, since names are
 * compared and no frame is looked up.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderFixture.h"
#include "engine/render/detail/SheetNames.h"

namespace {

namespace fs = std::filesystem;
using render_test::WriteText;

class SheetNamesTest : public ::testing::Test {
 protected:
  SheetNamesTest() {
    // The process id keeps test processes running side by side out of each other's tree; clearing
    // first drops what an earlier process with the same id left.
    root_ = fs::path(::testing::TempDir()) / ("zandrel-sheets-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* folder : {"sprites", "templates/enemies", "animators", "resources", "scenes"})
      fs::create_directories(root_ / folder);
    // No JSON written below names the sheet "unused", so a result that merely listed the folder
    // would fail.
    for (const char* sheet : {"hud", "bouncer", "effects", "unused", "street"})
      WriteText(root_ / "sprites" / (std::string(sheet) + ".json"), "{}");
  }
  ~SheetNamesTest() override { fs::remove_all(root_); }

  fs::path root_;
};

// Followed through every kind of named file, cycles included; strings that name no sheet or no
// file are passed over.
TEST_F(SheetNamesTest, FollowsTemplatesAnimatorsAndResourcesToTheirSheets) {
  WriteText(root_ / "scenes/Game.json",
            R"({"objects": [{"components": [{"type": "UiImage", "sprite": "hud/bar"}]},
                {"template": "enemies/bouncer", "name": "Bouncer 1"},
                {"components": [{"type": "Pool", "Prefab": "enemies/hit", "text": "a/b \" c"}]},
                {"template": "Audio"}, {"name": "nosuch/sheet"}]})");
  WriteText(root_ / "templates/enemies/bouncer.json",
            R"({"name": "B", "components": [{"controller": "bouncer"},
                {"template": "enemies/bouncer"}]})");
  WriteText(root_ / "animators/bouncer.json", R"({"frames": ["bouncer/run_0", "bouncer/run_1"]})");
  WriteText(root_ / "templates/enemies/hit.json", R"({"sprite": "effects/hit_0"})");
  WriteText(root_ / "resources/Audio.json", R"({"sprite": "street/lamp"})");

  const engine::SheetNames names(root_);
  const std::vector<std::string> found = names.Of(root_ / "scenes/Game.json");
  std::vector<std::string> sorted = found;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"bouncer", "effects", "hud", "street"}));
  EXPECT_EQ(found.front(), "hud") << "first seen first";
  EXPECT_TRUE(names.Of(root_ / "scenes/Missing.json").empty());
}

}  // namespace

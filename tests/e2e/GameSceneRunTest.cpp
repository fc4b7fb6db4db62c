// The "Game" scene run by the real executable, headless: the same height of street at every window
// aspect, and a scripted run.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/render/Image.h"
#include "engine/storage/DataFolder.h"
#include "game/GameTypes.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManager.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

int Difference(engine::Rgba8 a, engine::Rgba8 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(GameSceneRun, EveryAspectShowsTheStreetAndNoUncoveredCorner) {
  const auto dir = testing_support::TempDir("game-scene");
  const struct { int w, h; } sizes[] = {{1334, 750}, {1560, 720}, {1024, 768}, {750, 1334}};
  engine::Rgba8 road{};
  for (const auto& size : sizes) {
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    const auto shot = dir / (name + ".png");
    const auto script = WriteScript(dir, "90 screenshot " + shot.string() + "\n");
    const auto r =
        RunGame("",
                "--headless --scene Game --frames 91 --window-size " + name + " --script '" +
                    script.string() + "' --summary '" + (dir / "s.json").string() + "'",
                dir);
    ASSERT_EQ(r.code, 0) << r.output;
    const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
    EXPECT_EQ(s["scenes"], nlohmann::json::array({"Game"}));
    EXPECT_EQ(s["errors"], 0) << r.output;
    const engine::Image image = engine::Image::LoadPng(shot);
    ASSERT_EQ(image.width, size.w);
    ASSERT_EQ(image.height, size.h);
    // The road is a band across the lower half at every aspect (a tall screen shows more sky
    // above it and more ground below). Sampled in the middle column, between the controls.
    if (road.a == 0) road = image.At(size.w / 2, size.h * 95 / 100);
    int roadRows = 0, roadAbove = 0;
    for (int y = size.h / 2; y < size.h; y += 2)
      roadRows += Difference(image.At(size.w / 2, y), road) < 12;
    for (int y = 0; y < size.h * 45 / 100; y += 2)
      roadAbove += Difference(image.At(size.w / 2, y), road) < 12;
    EXPECT_GE(roadRows, size.h / 40);
    EXPECT_EQ(roadAbove, 0);
    // Nothing uncovered at any corner: the sky and the ground below the street reach every side.
    const engine::Rgba8 clear{142, 205, 245, 255};  // the camera's background colour
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size.w - 1, 0}, std::pair{0, size.h - 1},
                               std::pair{size.w - 1, size.h - 1}})
      EXPECT_GT(Difference(image.At(x, y), clear), 0) << x << "," << y;
  }
}

TEST(GameSceneRun, AScriptedRunWithJumpsAndShotsLogsNoError) {
  const auto dir = testing_support::TempDir("game-scene");
  const auto script = WriteScript(dir,
                                  "150 key down Space\n180 key up Space\n200 key press S\n"
                                  "260 key down Space\n262 key up Space\n400 key press S\n");
  const auto r = RunGame("",
                         "--headless --scene Game --frames 600 --script '" + script.string() +
                             "' --summary '" + (dir / "s.json").string() + "' --log '" +
                             (dir / "run.log").string() + "'",
                         dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
  EXPECT_EQ(s["exit_reason"], "frames");
  EXPECT_EQ(s["errors"], 0) << Slurp(dir / "run.log");
  EXPECT_EQ(s["scenes"], nlohmann::json::array({"Game"}));
  // It played and scored: the best score was saved when the run ended (score counts only while
  // playing, a point a second after the 2 s wait).
  game::RegisterGameTypes(engine::Registry::Get());
  engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
  engine::SetDataFolder(dir / "data");
  {
    engine::World world;
    EXPECT_GE(game::SaveManager::Instance().Load<std::int32_t>(game::SaveKeys::MaxScore, 0), 5);
  }
  engine::SetDataFolder({});
}

// A copy of the game's assets whose Game scene lacks one object: the run names what is missing in
// one error; without the player no run is played, so nothing is counted or saved.
TEST(GameSceneRun, AGameSceneWithoutThePlayerOrTheCameraRigNamesItOnce) {
  const struct {
    const char* name;
    const char* removed;  // a root object of scenes/Game.json
    const char* error;
    int errors;
  } cases[] = {
      {"no player", "Player",
       "GameManager on 'Game Manager': the scene has no player (no object tagged \"Player\"), "
       "which 'Enemy Spawner' needs: no run is played, and no score is counted or saved",
       1},
      // The rig also holds the main camera, which the sun's anchor names on its own.
      {"no camera rig", "Camera Rig", "The scene has no camera follower (CameraFollow)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = testing_support::TempDir(std::string("game-without-") + c.removed);
    const auto assets = dir / "assets";
    std::filesystem::copy(testing_support::GameAssetDir(), assets,
                          std::filesystem::copy_options::recursive);
    const auto scene = assets / "scenes" / "Game.json";
    auto game = nlohmann::json::parse(Slurp(scene));
    auto& objects = game["objects"];
    const auto before = objects.size();
    for (auto it = objects.begin(); it != objects.end(); ++it)
      if (it->value("name", std::string()) == c.removed) {
        objects.erase(it);
        break;
      }
    ASSERT_EQ(objects.size(), before - 1);
    std::ofstream(scene) << game.dump(1);
    const auto r = RunGame("",
                           "--headless --scene Game --seconds 10 --assets '" + assets.string() +
                               "' --summary '" + (dir / "s.json").string() + "' --log '" +
                               (dir / "run.log").string() + "'",
                           dir);
    ASSERT_EQ(r.code, 0) << r.output;
    const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
    const std::string log = Slurp(dir / "run.log");
    EXPECT_EQ(s["errors"], c.errors) << log;
    EXPECT_NE(log.find(std::string("error ") + c.error), std::string::npos) << log;
    if (std::string(c.removed) == "Player") {
      EXPECT_FALSE(s.contains("best_score")) << s.dump();
      EXPECT_FALSE(s.contains("runs")) << s.dump();
    }
  }
}

}  // namespace

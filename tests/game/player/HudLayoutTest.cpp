#include <filesystem>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Template.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace player_test {
namespace {

// The game's HUD and pause button at the window shapes the game is played in: every control on
// the screen, none over another.
class HudLayoutTest : public PlayerTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  HudLayoutTest() {
    std::filesystem::create_directories(assets / "templates/ui");
    std::filesystem::copy_file(testing_support::GameAssetDir() / "templates/ui/PauseButton.json",
                               assets / "templates/ui/PauseButton.json");
    // The run's scene names the game's sheets, which a screen loads with the scene.
    std::filesystem::copy(testing_support::GameAssetDir() / "sprites", assets / "sprites",
                          std::filesystem::copy_options::recursive);
  }
  engine::Rect On(const std::string& path) {
    engine::Ref<engine::GameObject> o = world->FindByPath(path);
    if (!o) throw std::runtime_error("no active object at '" + path + "'");
    return o->GetComponent<engine::RectTransform>()->ScreenRect();
  }
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with 0..10 and
// 10..20, 10 < 10 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST_P(HudLayoutTest, EveryControlIsOnScreenAndApartFromTheOthers) {
  const auto [width, height] = GetParam();
  engine::DisplayOptions options;
  options.headless = true;
  options.width = width;
  options.height = height;
  world->Service<engine::RenderSystem>().Open(options);
  LoadRun();
  world->Instantiate(*engine::Assets::Get().Load<engine::Template>("ui/PauseButton"));
  Step();
  const std::vector<std::string> controls = {"Hud/HealthBar",    "Hud/HealthBar/Heart",
                                             "Hud/Score",        "Hud/JumpButton",
                                             "Hud/AttackButton", "PauseButton/Button"};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const engine::Rect r = On(controls[i]);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= width && r.yMax() <= height) << controls[i];
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (controls[j].rfind(controls[i] + "/", 0) != 0) {  // a child sits on its parent
        EXPECT_FALSE(Overlap(r, On(controls[j]))) << controls[i] << " and " << controls[j];
      }
  }
}

// 16:9, 4:3, a phone's 19.5:9 and portrait.
INSTANTIATE_TEST_SUITE_P(WindowShapes, HudLayoutTest,
                         testing::Values(std::pair{1334, 750}, std::pair{1024, 768},
                                         std::pair{1560, 720}, std::pair{750, 1334}));

}  // namespace
}  // namespace player_test

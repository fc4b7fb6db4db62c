// The interface demo scene, run by the real executable headless: a click by path and one by
// position reach the button's bound operation, and the screenshot shows the panel.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "support/GameRun.h"

namespace ui_test {
namespace {

using testing_support::RunGame;

TEST(UiDemoRun, ClicksReachTheBoundOperationAndTheScreenshotShowsThePanel) {
  const auto dir = testing_support::TempDir("ui-demo");
  std::ofstream(dir / "clicks.script") << "2 pointer click \"Canvas/Panel/PlayButton\"\n"
                                          "6 pointer click 640 370\n"
                                          "10 screenshot "
                                       << (dir / "demo.png").string()
                                       << "\n"
                                          "12 quit\n";
  const auto run =
      RunGame("--headless --scene UiDemo --script '" + (dir / "clicks.script").string() +
                  "' --summary '" + (dir / "summary.json").string() + "'",
              dir);
  ASSERT_EQ(run.code, 0) << run.output;
  const nlohmann::json summary = nlohmann::json::parse(std::ifstream(dir / "summary.json"));
  EXPECT_EQ(summary["errors"], 0);
  EXPECT_EQ(summary["warnings"], 0);
  const auto& texts = summary["ui_texts"];
  for (const char* t :
       {"¡Hola, niño! Año nuevo en Zandrel", "¡Púlsame!", "Pulsaciones: 0", "Pulsaciones: 2"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;

  const engine::Image shot = engine::Image::LoadPng(dir / "demo.png");
  ASSERT_EQ(shot.width, 1280);
  EXPECT_TRUE(Near(shot.At(5, 5), {0x1b, 0x2a, 0x44, 255}));  // the camera's background
  const engine::Rgba8 panel = shot.At(340, 300), button = shot.At(500, 390);
  EXPECT_GT(panel.r, 200);  // the cream panel
  EXPECT_GT(panel.b, 150);
  EXPECT_GT(button.r, 200);  // the orange button
  EXPECT_LT(button.b, 100);
}

}  // namespace
}  // namespace ui_test

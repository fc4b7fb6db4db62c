// The interface demo scene, run by the real executable headless: a click by path and one by
// position reach the button's bound operation, and the screenshot shows the panel.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include "UiFixture.h"

extern char** environ;

namespace ui_test {
namespace {

// Runs the executable with `args` (no shell) and returns its exit code, or -1.
int RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), ZANDREL_EXE);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, ZANDREL_EXE, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(UiDemoRun, ClicksReachTheBoundOperationAndTheScreenshotShowsThePanel) {
  const auto dir = testing_support::TempDir("ui-demo");
  std::ofstream(dir / "clicks.script") << "2 pointer click \"Canvas/Panel/PlayButton\"\n"
                                          "6 pointer click 640 370\n"
                                          "10 screenshot "
                                       << (dir / "demo.png").string()
                                       << "\n"
                                          "12 quit\n";
  ASSERT_EQ(
      RunGame({"--headless", "--scene", "UiDemo", "--data-dir", (dir / "data").string(), "--script",
               (dir / "clicks.script").string(), "--summary", (dir / "summary.json").string()}),
      0);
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

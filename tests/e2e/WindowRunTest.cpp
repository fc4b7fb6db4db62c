// The executable in a real window: under an X server when one can be started, and the message
// and exit code when no window can open.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

TEST(WindowRun, RunsInARealWindow) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = testing_support::TempDir("visible");
  const auto shot = dir / "window.png";
  const auto script = WriteScript(dir, "20 screenshot " + shot.string() + "\n");
  // SDL unloads the X libraries it opened at exit, so what they keep for the process reads as a
  // leak from an unnamed library that no suppression can match; the headless runs check our leaks.
  const auto r = RunGame(
      "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' ",
      "--scene SpriteDemo --seconds 1 --script '" + script.string() + "' --summary '" +
          (dir / "summary.json").string() + "'",
      dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(dir / "summary.json"));
  EXPECT_EQ(summary["exit_reason"], "seconds");
  EXPECT_EQ(summary["frames"], 60);
  EXPECT_EQ(summary["screenshots"], nlohmann::json::array({shot.string()}));
  EXPECT_EQ(engine::Image::LoadPng(shot).width, 1280);
}

TEST(WindowRun, TheGameOpensAWindowOfTheAskedSize) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = testing_support::TempDir("visible");
  const auto shot = dir / "phone.png";
  const auto script = WriteScript(dir, "30 screenshot " + shot.string() + "\n");
  const auto r = RunGame(
      "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1920x1080x24' ",
      "--scene Game --window-size 1560x720 --frames 40 --script '" + script.string() + "'", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const engine::Image image = engine::Image::LoadPng(shot);
  EXPECT_EQ(image.width, 1560);
  EXPECT_EQ(image.height, 720);
}

bool Installed(const char* command) {
  return std::system(("command -v " + std::string(command) + " > /dev/null 2>&1").c_str()) == 0;
}

// The height of the player's character in a 1280x720 screenshot: the topmost pixel of its jeans'
// blue in the band where the runner stays; -1 when it is not in sight (a hit flash turns it white).
int RunnerTop(const std::filesystem::path& shot) {
  const engine::Image image = engine::Image::LoadPng(shot);
  for (int y = 0; y < image.height; ++y)
    for (int x = 380; x < 580; ++x) {
      const engine::Rgba8 c = image.At(x, y);
      if (c.r == 0x34 && c.g == 0x67 && c.b == 0xD6) return y;
    }
  return -1;
}

// A player's session in a real window: a click on the menu starts the game, Space makes the
// character leave the ground (seen in the game's own screenshots), and closing the window ends
// the run normally with the best score kept.
TEST(RealWindowRun, AClickStartsTheGameSpaceJumpsAndClosingTheWindowEndsIt) {
  for (const char* tool : {"xvfb-run", "xdotool", "openbox"})
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
  const auto dir = testing_support::TempDir("real-window");
  std::string script;
  for (int frame = 300; frame <= 2400; frame += 12)
    script += std::to_string(frame) + " screenshot " + (dir / "shot").string() +
              std::to_string(frame) + ".png\n";
  WriteScript(dir, script);
  const std::string command =
      "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' "
      "sh '" ZANDREL_TEST_DIR "/e2e/data/drive_window.sh' " +
      GameCommand() + " '" + dir.string() + "' > '" + (dir / "drive.txt").string() + "' 2>&1";
  std::system(command.c_str());
  ASSERT_TRUE(std::filesystem::exists(dir / "exit"))
      << Slurp(dir / "step.txt") << Slurp(dir / "drive.txt") << Slurp(dir / "game.txt");
  EXPECT_EQ(Slurp(dir / "exit"), "0\n") << Slurp(dir / "game.txt");
  const auto summary = nlohmann::json::parse(Slurp(dir / "summary.json"));
  EXPECT_EQ(summary["exit_reason"], "window");
  EXPECT_EQ(summary["scenes"], nlohmann::json::array({"MainMenu", "Game"}));
  EXPECT_GE(summary["best_score"].get<int>(), 1);
  // On the ground the runner's top stays within its running bob; a held jump lifts it far above.
  int lowest = -1, highest = 1 << 30, seen = 0;
  for (const auto& shot : summary["screenshots"]) {
    const int top = RunnerTop(shot.get<std::string>());
    if (top < 0) continue;
    ++seen;
    lowest = std::max(lowest, top);
    highest = std::min(highest, top);
  }
  ASSERT_GE(seen, 3) << "the runner is in too few screenshots";
  EXPECT_GT(lowest - highest, 80) << "the runner never left the ground (tops " << highest << " to "
                                  << lowest << " px)";
}

TEST(WindowRun, AWindowThatCannotOpenEndsTheRunWithItsReason) {
  const auto dir = testing_support::TempDir("visible");
  const auto r = RunGame("SDL_VIDEODRIVER=nosuchdriver ", "--scene SpriteDemo --frames 5", dir);
  EXPECT_EQ(r.code, 3) << r.output;
  EXPECT_NE(r.output.find("video driver 'nosuchdriver'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// Without any display SDL would open an invisible window that runs forever; the game says so and
// plays a short headless demo instead, or the limit it was given.
TEST(WindowRun, WithoutADisplayTheGameRunsAHeadlessDemo) {
  const auto dir = testing_support::TempDir("visible");
  const struct {
    std::string limit;
    int frames;
  } cases[] = {{"", 600}, {"--frames 30", 30}};
  for (const auto& c : cases) {
    const auto r = RunGame(
        "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ",
        "--scene CoreDemo " + c.limit + " --summary '" + (dir / "summary.json").string() + "'",
        dir);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
    EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "summary.json"))["frames"], c.frames) << c.limit;
  }
}

TEST(WindowRun, WithoutADisplayAndNothingAskedTheBotToursTheGame) {
  const auto dir = testing_support::TempDir("visible");
  const auto r =
      RunGame("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" + dir.string() + "' ",
              "--summary '" + (dir / "summary.json").string() + "'", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(dir / "summary.json"));
  EXPECT_EQ(summary["autopilot"], true);
  EXPECT_EQ(summary["exit_reason"], "quit");
  EXPECT_EQ(summary["errors"], 0);
  EXPECT_EQ(summary["scenes"],
            nlohmann::json::array({"Splash", "MainMenu", "Game", "Game", "MainMenu"}));
  ASSERT_EQ(summary["runs"].size(), 2u);
  // One picture of each screen, in the folder the report names.
  std::vector<std::string> shots;
  for (const auto& folder : std::filesystem::directory_iterator(dir))
    if (folder.path().filename().string().rfind("zandrel-demo-", 0) == 0) {
      EXPECT_NE(r.output.find(folder.path().string()), std::string::npos) << r.output;
      for (const auto& file : std::filesystem::directory_iterator(folder))
        shots.push_back(file.path().filename().string());
    }
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots,
            (std::vector<std::string>{"01-Splash.png", "02-MainMenu.png", "03-run-1.png",
                                      "04-game-over-1.png", "05-run-2.png", "06-game-over-2.png"}));
  EXPECT_NE(r.output.find("Runs: 2"), std::string::npos) << r.output;
  int best = 0;
  for (const auto& run : summary["runs"]) best = std::max(best, run["score"].get<int>());
  EXPECT_NE(r.output.find("Best score: " + std::to_string(best) + " m"), std::string::npos)
      << r.output;
  // The demo leaves from the main menu: its best score is in the save file all the same.
  ASSERT_EQ(RunGame("",
                    "--headless --scene Game --frames 10 --summary '" +
                        (dir / "next.json").string() + "'",
                    dir)
                .code,
            0);
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "next.json"))["best_score"], best);
}

TEST(WindowRun, AHeadlessRunWithoutALimitSaysHowItEnds) {
  const auto dir = testing_support::TempDir("visible");
  const auto script = WriteScript(dir, "5 quit\n");
  const auto r = RunGame("", "--headless --scene CoreDemo --script '" + script.string() + "'", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("running headless until a quit"), std::string::npos) << r.output;
  EXPECT_EQ(RunGame("", "--headless --scene CoreDemo --frames 5", dir).output.find("until a quit"),
            std::string::npos);
}

}  // namespace

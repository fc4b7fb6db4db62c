// The executable in a real window: under an X server when one can be started, and the message
// and exit code when no window can open.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "engine/render/Image.h"
#include "support/Harness.h"

namespace {

using namespace visible_test;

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

TEST(WindowRun, AWindowThatCannotOpenEndsTheRunWithItsReason) {
  const auto dir = testing_support::TempDir("visible");
  const auto r = RunGame("SDL_VIDEODRIVER=nosuchdriver ", "--scene SpriteDemo --frames 5", dir);
  EXPECT_EQ(r.code, 3) << r.output;
  EXPECT_NE(r.output.find("video driver 'nosuchdriver'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

}  // namespace

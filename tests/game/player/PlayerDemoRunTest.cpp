// The PlayerDemo scene, run by the real executable headless as a player would: the on-screen jump,
// the attack key and the demo's hurt button, with the health bar and its red trail on screen.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/render/Image.h"
#include "support/Harness.h"

extern char** environ;

namespace player_test {
namespace {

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

TEST(PlayerDemoRun, JumpShootAndAHitShowOnTheHudWithoutErrors) {
  const auto dir = testing_support::TempDir("player-demo");
  const auto shot = dir / "hurt.png";
  std::ofstream(dir / "run.script") << "140 pointer down \"Hud/JumpButton\"\n"
                                       "170 pointer up \"Hud/JumpButton\"\n"
                                       "230 key press S\n"
                                       "300 pointer click \"DemoControls/Hurt\"\n"
                                       "310 screenshot "
                                    << shot.string() << "\n320 quit\n";
  ASSERT_EQ(RunGame({"--headless", "--scene", "PlayerDemo", "--data-dir", (dir / "data").string(),
                     "--script", (dir / "run.script").string(), "--summary",
                     (dir / "summary.json").string()}),
            0);
  const nlohmann::json summary = nlohmann::json::parse(std::ifstream(dir / "summary.json"));
  EXPECT_EQ(summary["errors"], 0);
  // The jump asks for the nameless sound, which stays silent without a warning.
  EXPECT_EQ(summary["warnings"], 0);

  // 1280 x 720 on a 1334 x 750 reference: the bar runs from x 92 to 457 at y 38..76, and 30 of
  // 100 health points lost leave its last 30 % red while the trail waits.
  const engine::Image image = engine::Image::LoadPng(shot);
  ASSERT_EQ(image.width, 1280);
  const engine::Rgba8 health = image.At(200, 57), trail = image.At(410, 57);
  EXPECT_GT(health.g, 150);
  EXPECT_LT(health.r, 150);
  EXPECT_GT(trail.r, 180);
  EXPECT_LT(trail.g, 100);
}

}  // namespace
}  // namespace player_test

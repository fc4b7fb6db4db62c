// The PlayerDemo scene, run by the real executable headless as a player would: the on-screen jump,
// the attack key and the demo's hurt button, with the health bar and its red trail on screen.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace player_test {
namespace {

using testing_support::RunGame;

TEST(PlayerDemoRun, JumpShootAndAHitShowOnTheHudWithoutErrors) {
  const auto dir = testing_support::TempDir("player-demo");
  const auto shot = dir / "hurt.png";
  std::ofstream(dir / "run.script") << "140 pointer down \"Hud/JumpButton\"\n"
                                       "170 pointer up \"Hud/JumpButton\"\n"
                                       "230 key press S\n"
                                       "300 pointer click \"DemoControls/Hurt\"\n"
                                       "310 screenshot "
                                    << shot.string() << "\n320 quit\n";
  const auto run =
      RunGame("--headless --scene PlayerDemo --script '" + (dir / "run.script").string() +
                  "' --summary '" + (dir / "summary.json").string() + "'",
              dir);
  ASSERT_EQ(run.code, 0) << run.output;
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

// The zandrel executable asked for screenshots by its script: the files a player would find, and
// the summary that lists them.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

TEST(ScreenshotRun, ScriptedScreenshotsAreWrittenAndListed) {
  const auto dir = testing_support::TempDir("visible");
  const auto first = dir / "shots" / "nested" / "first.png";  // folders that do not exist yet
  const auto second = dir / "second.png";
  const auto script = WriteScript(
      dir, "1 screenshot " + first.string() + "\n30 screenshot " + second.string() + "\n40 quit\n");
  const auto r = RunGame("",
                         "--headless --scene SpriteDemo --script '" + script.string() +
                             "' --summary '" + (dir / "summary.json").string() + "'",
                         dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(dir / "summary.json"));
  EXPECT_EQ(summary["screenshots"], nlohmann::json::array({first.string(), second.string()}));
  EXPECT_EQ(summary["errors"], 0) << r.output;

  // The demo's street, loosely: the full screen, and far more than a cleared background.
  for (const auto& file : {first, second}) {
    const engine::Image shot = engine::Image::LoadPng(file);
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot.height; y += 8)
      for (int x = 0; x < shot.width; x += 8) {
        const engine::Rgba8 c = shot.At(x, y);
        colours.insert(c.r << 16 | c.g << 8 | c.b);
      }
    EXPECT_GT(colours.size(), 50u) << file;
  }
  // The helicopter flies between the two shots.
  EXPECT_NE(engine::Image::LoadPng(first).pixels, engine::Image::LoadPng(second).pixels);
}

TEST(ScreenshotRun, AnUnwritableScreenshotIsAnErrorAndTheRunGoesOn) {
  const auto dir = testing_support::TempDir("visible");
  std::ofstream(dir / "file") << "not a folder";
  const auto bad = dir / "file" / "shot.png";
  const auto script = WriteScript(dir, "2 screenshot " + bad.string() + "\n10 quit\n");
  const auto r = RunGame("",
                         "--headless --scene SpriteDemo --script '" + script.string() +
                             "' --summary '" + (dir / "summary.json").string() + "'",
                         dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(dir / "summary.json"));
  EXPECT_FALSE(summary.contains("screenshots")) << summary.dump();
  EXPECT_EQ(summary["errors"], 1);
  EXPECT_EQ(summary["frames"], 10);
  EXPECT_NE(r.output.find("shot.png"), std::string::npos) << r.output;
}

}  // namespace

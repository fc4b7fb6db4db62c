// A portrait screen shows far more sky above the street than a landscape one: there the sky
// deepens towards the top and high clouds drift across it, so it is not a plain tall field.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

// White or pale grey, as the clouds are over the sky (the sun and its glow are yellower).
bool Cloud(engine::Rgba8 c) {
  return c.r > 200 && std::abs(c.r - c.g) < 22 && std::abs(c.g - c.b) < 25;
}

TEST(TallScreenSky, APortraitSkyDeepensUpwardsAndHoldsHighClouds) {
  for (const int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto dir = testing_support::TempDir("tall-sky");
    const auto shot = dir / "tall.png";
    const auto script = WriteScript(dir, "120 screenshot " + shot.string() + "\n121 quit\n");
    const auto r = RunGame("",
                           "--headless --scene Game --window-size 750x1334 --seed " +
                               std::to_string(seed) + " --script '" + script.string() + "'",
                           dir);
    ASSERT_EQ(r.code, 0) << r.output;
    const engine::Image frame = engine::Image::LoadPng(shot);
    ASSERT_EQ(frame.height, 1334);
    // Below the interface along the top and above where a landscape view of the street ends.
    int clouds = 0;
    for (int y = 180; y < 330; ++y)
      for (int x = 0; x < frame.width; ++x) clouds += Cloud(frame.At(x, y));
    EXPECT_GT(clouds, 800);
    // A column clear of the interface: the top is a far deeper blue than the sky lower down.
    const engine::Rgba8 top = frame.At(frame.width / 2, 0), low = frame.At(frame.width / 2, 400);
    EXPECT_LT(top.r + 60, low.r);
    EXPECT_LT(top.g + 35, low.g);
  }
}

}  // namespace

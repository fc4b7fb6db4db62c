// The backdrop of the street scenes and of the main menu, the sky and the skylines behind the
// street, drawn from the scenes' own data and sprites at the screen shapes the game is played on,
// from portrait to 19.5:9.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Template.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/GameTypes.h"
#include "support/Harness.h"

namespace {

constexpr engine::Rgba8 kClear{0x1b, 0x2a, 0x44, 255};  // the cameras' backdrop colour

bool Near(engine::Rgba8 a, engine::Rgba8 b, int tolerance = 24) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= tolerance;
}

// Whether an object or one of its children draws on the "Background" sorting layer.
bool OnTheBackdrop(const nlohmann::json& object) {
  for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
    if (c.value("sortingLayerName", "") == "Background") return true;
  for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
    if (OnTheBackdrop(child)) return true;
  return false;
}

class StreetBackdropTest : public testing_support::WorldTest {
 protected:
  StreetBackdropTest() {
    engine::RegisterRenderTypes(engine::Registry::Get());
    game::RegisterGameTypes(engine::Registry::Get());  // a sun pinned to the view
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
    engine::ProjectSettings::Reload();
  }
  // The scene's camera and its objects drawing on the "Background" sorting layer, drawn on a fresh
  // headless screen of `width` × 180 pixels.
  engine::Image Draw(const std::string& scene, int width) {
    world.reset();
    world = std::make_unique<engine::World>();
    engine::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = kHeight;
    world->Service<engine::RenderSystem>().Open(options);
    std::ifstream in(testing_support::GameAssetDir() / "scenes" / (scene + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    auto shared = std::make_shared<const std::string>(text.str());
    const nlohmann::json data = nlohmann::json::parse(*shared);
    for (const nlohmann::json& object : data["objects"]) {
      if (object.value("name", "") == "Main Camera" || OnTheBackdrop(object))
        engine::Template(scene, shared, object, "").Build(*world, nullptr, nullptr, {});
    }
    engine::Image frame;
    world->Service<engine::RenderSystem>().CaptureEndOfFrame(
        [&frame](const engine::Image& image) { frame = image; });
    Step();
    return frame;
  }
  static constexpr int kHeight = 180;
};

TEST_F(StreetBackdropTest, TheSkyAndTheSkylineCoverTheScreenAtEveryShape) {
  // The cameras are at the origin with an orthographic size of 4.5; the street's top is y -2.5.
  const int skylineRow = static_cast<int>((4.5f - -2.45f) / 9 * kHeight);  // 0.05 above it
  for (const char* scene : {"VisibleDemo", "MoverDemo", "SpriteDemo", "AnimDemo"}) {
    for (const int width : {320, 390}) {  // 16:9 and 19.5:9
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(width) + " x 180");
      const engine::Image frame = Draw(scene, width);
      ASSERT_EQ(frame.width, width);
      // No cleared backdrop along the top and down both sides, and the top of the day sky is blue.
      int cleared = 0, notBlue = 0;
      for (int x = 0; x < width; ++x) {
        const engine::Rgba8 top = frame.At(x, 0);
        cleared += Near(top, kClear);
        notBlue += !(top.b > top.r + 40);
      }
      for (int y = 0; y < kHeight; ++y)
        cleared += Near(frame.At(0, y), kClear) + Near(frame.At(width - 1, y), kClear);
      EXPECT_EQ(cleared, 0);
      EXPECT_EQ(notBlue, 0);
      // Just above the street, below the lowest windows, the skyline is solid from edge to edge.
      const engine::Rgba8 middle = frame.At(width / 2, skylineRow);
      EXPECT_TRUE(Near(frame.At(0, skylineRow), middle));
      EXPECT_TRUE(Near(frame.At(width - 1, skylineRow), middle));
    }
  }
}

// The menu's backdrop at portrait, 16:9 and 19.5:9: one day sky from the top of the screen down to
// the skyline, with no band of another sky in it; one sun, whole on the screen; and a skyline
// closed from edge to edge down to the street.
TEST_F(StreetBackdropTest, TheMenuShowsOneSkyOneWholeSunAndAClosedSkyline) {
  constexpr float kStreetTop = -3.45f;  // world units; the camera is at the origin, size 4.5
  const int skylineRow = static_cast<int>((4.5f - (kStreetTop + 0.05f)) / 9 * kHeight);
  constexpr engine::Rgba8 kSun{0xff, 0xf6, 0xd8, 255};
  const auto skyline = [](engine::Rgba8 c) { return c.b > c.g + 35; };
  for (const int width : {101, 320, 390}) {
    SCOPED_TRACE(std::to_string(width) + " x 180");
    const engine::Image frame = Draw("MainMenu", width);
    ASSERT_EQ(frame.width, width);
    // The sun: one round disc inside the screen.
    int left = width, right = -1, top = kHeight, bottom = -1, disc = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < width; ++x)
        if (Near(frame.At(x, y), kSun, 6)) {
          ++disc;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GT(disc, 0);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, width - 1);
    EXPECT_GT(top, 0);
    const int w = right - left + 1, h = bottom - top + 1;
    EXPECT_NEAR(w, h, 2);
    EXPECT_GT(disc, 0.7 * 3.14159 / 4 * w * h) << "more than one disc";
    // The sky: day blue along the top, and in every column away from the disc an even gradient
    // down to the skyline.
    int notBlue = 0, breaks = 0, columns = 0;
    for (int x = 0; x < width; ++x) {
      const engine::Rgba8 c = frame.At(x, 0);
      notBlue += !(c.b > 200 && c.g > c.r + 60);
      if (x >= left - 2 && x <= right + 2) continue;
      ++columns;
      for (int y = 1; y < skylineRow && !skyline(frame.At(x, y)); ++y)
        breaks += !Near(frame.At(x, y), frame.At(x, y - 1), 12);
    }
    EXPECT_EQ(notBlue, 0);
    EXPECT_EQ(breaks, 0);
    EXPECT_GT(columns, width / 2);
    // Just above the street the skyline is closed from edge to edge.
    int open = 0;
    for (int x = 0; x < width; ++x) open += !skyline(frame.At(x, skylineRow));
    EXPECT_EQ(open, 0);
  }
}

}  // namespace

// The backdrop of the street scenes, the sky and the skylines behind the street, drawn from the
// scenes' own data and sprites at the screen shapes the game is played on, from 16:9 to 19.5:9.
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
#include "support/Harness.h"

namespace {

constexpr engine::Rgba8 kClear{0x1b, 0x2a, 0x44, 255};  // the cameras' backdrop colour

bool Near(engine::Rgba8 a, engine::Rgba8 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24;
}

class StreetBackdropTest : public testing_support::WorldTest {
 protected:
  StreetBackdropTest() {
    engine::RegisterRenderTypes(engine::Registry::Get());
    engine::Assets::Get().SetRoot(testing_support::GameAssetDir());
    engine::ProjectSettings::Reload();
  }
  // The scene's camera and its objects on the "Background" sorting layer, drawn on a fresh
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
      bool backdrop = object.value("name", "") == "Main Camera";
      for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
        backdrop = backdrop || c.value("sortingLayerName", "") == "Background";
      if (backdrop) engine::Template(scene, shared, object, "").Build(*world, nullptr, nullptr, {});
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

}  // namespace

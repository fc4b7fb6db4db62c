// A scene coming in spreads the making of its scaled copies over its camera's first frames; later
// frames (a zoom mid-game) and captured ones always draw every sprite.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/data/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ScaledTextureCache.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace {

constexpr int kWidth = 64, kHeight = 36;
constexpr int kSprites = 6;

class SpreadCopiesTest : public testing_support::WorldTest {
 protected:
  SpreadCopiesTest() {
    engine::RegisterRenderTypes(engine::Registry::Get());
    UseTempAssets();
    std::filesystem::create_directories(assets / "sprites");
    render_test::WriteWhitePng(assets / "sprites" / "white.png", 16);
    // As many texture pixels per unit as the camera shows screen pixels per unit (36 / 10): a
    // sprite at scale s is drawn s times its size.
    WriteAsset(
        "sprites/white.json",
        R"({"image": "white.png", "pixelsPerUnit": 3.6, "frames": [{"name": "all", "rect": [0, 0, 16, 16]}]})");
  }

  // A fresh world with a screen and a camera that sees the sprites.
  void NewWorld() {
    world.reset();
    world = std::make_unique<engine::World>();
    engine::DisplayOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    render().Open(options);
    world->CreateGameObject("Camera").AddComponent<engine::Camera>();
  }

  engine::RenderSystem& render() { return world->Service<engine::RenderSystem>(); }

  // Sprites over the whole screen, each at its own even size (whole pixels about the centre) just
  // under 512 pixels, so that four fit a frame's share and the last two do not; the last one drawn
  // is red.
  void AddSprites() {
    static_assert(std::size_t{512} * 512 * 4 == engine::ScaledTextureCache::kPixelsPerFrame);
    for (int i = 0; i < kSprites; ++i) {
      engine::GameObject& o = world->CreateGameObject("Sprite " + std::to_string(i));
      const float scale = static_cast<float>(512 - 2 * i) / 16;
      o.transform().SetLocalScale({scale, scale, 1});
      auto& r = o.AddComponent<engine::SpriteRenderer>();
      r.sprite = "white/all";
      r.sortingOrder = i;
      if (i == kSprites - 1) r.color = engine::Color(1, 0, 0, 1);
    }
  }

  bool RedShown() {
    const engine::Rgba8 p = capture_.Read(render().GetDisplay()->Renderer()).At(kWidth / 2, 10);
    return p.r > 200 && p.g < 50;
  }
  engine::ScreenCapture capture_;
};

TEST_F(SpreadCopiesTest, OnlyACamerasFirstFramesLeaveSpritesForLater) {
  struct Case {
    const char* name;
    int framesBefore;  // the camera drawing nothing first
    bool captured;
    bool redInFirstFrame;
  } cases[] = {
      {"a new camera", 0, false, false},
      {"a camera a second old", 60, false, true},
      {"a new camera, captured", 0, true, true},
  };
  for (const Case& c : cases) {
    NewWorld();
    Step(c.framesBefore);
    AddSprites();
    if (c.captured) render().CaptureEndOfFrame([](const engine::Image&) {});
    Step();
    EXPECT_EQ(RedShown(), c.redInFirstFrame) << c.name;
    Step();
    EXPECT_TRUE(RedShown()) << c.name << ": the next frame";
  }
}

}  // namespace

// Particles on screen: drawn where they are, among the sprite renderers by sorting order.
#include "AnimFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace anim_test {
namespace {

constexpr engine::Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

bool Near(engine::Rgba8 a, engine::Rgba8 b) {
  auto close = [](int x, int y) { return std::abs(x - y) <= 6; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

struct OrderCase {
  int particleOrder;
  engine::Rgba8 centre;  // the sprite is at order 0
};

class ScreenTest : public AnimTest {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  ScreenTest() {
    // block.png: one red 4x4 frame at 4 pixels per unit.
    engine::Image image;
    image.width = image.height = 4;
    image.pixels.resize(4 * 4 * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
      image.pixels[i] = 255, image.pixels[i + 3] = 255;
    std::filesystem::create_directories(assets / "sprites");
    image.SavePng(assets / "sprites" / "block.png");
    WriteAsset("sprites/block.json", R"({"image": "block.png", "pixelsPerUnit": 4,
      "frames": [{"name": "red", "rect": [0, 0, 4, 4], "pivot": [0.5, 0.5]}]})");
    engine::DisplayOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    world->Service<engine::RenderSystem>().Open(options);
    engine::GameObject& camera = world->CreateGameObject("Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = 4.5f;  // 20 pixels per unit
  }

  engine::Image DrawFrame() {
    engine::Image frame;
    world->Service<engine::RenderSystem>().CaptureEndOfFrame(
        [&frame](const engine::Image& image) { frame = image; });
    Step();
    return frame;
  }

  // A system that shows one still square of `size` units at (x, 0) from the next frame on.
  engine::ParticleSystem& Square(float x, float size, engine::Color color, int order) {
    engine::GameObject& o = world->CreateGameObject("Square");
    o.transform().SetPosition({x, 0, 0});
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.emissionRate = 0;
    p.bursts = {{0, 1}};
    p.startSpeedMin = p.startSpeedMax = 0;
    p.startSize = p.endSize = size;
    p.startColor = p.endColor = color;
    p.sortingOrder = order;
    return p;
  }
};

class ParticleDrawTest : public ScreenTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ParticleDrawTest, ParticlesSortAmongSprites) {
  engine::GameObject& block = world->CreateGameObject("Block");
  block.AddComponent<engine::SpriteRenderer>().sprite = "block/red";
  auto& p = Square(2, 0.5f, {0, 1, 0, 1},
                   GetParam().particleOrder);  // 10 pixels, two units right of the block
  Step();
  p.transform().SetPosition({0, 0, 0});  // particles stay in the world where they were born
  Step();
  const engine::Image frame = DrawFrame();
  EXPECT_TRUE(Near(frame.At(kWidth / 2 + 40, kHeight / 2), kGreen));
  EXPECT_FALSE(Near(frame.At(kWidth / 2 + 40 + 8, kHeight / 2), kGreen))
      << "drawn larger than its size";
  EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), kRed));

  // Now over the block: which one shows depends on the sorting order.
  p.Clear();
  p.Play();
  const engine::Image over = DrawFrame();
  EXPECT_TRUE(Near(over.At(kWidth / 2, kHeight / 2), GetParam().centre));
  EXPECT_TRUE(Near(over.At(kWidth / 2 + 8, kHeight / 2), kRed))
      << "the block shows around the particle";
}

TEST_F(ScreenTest, ParticleSystemsSortAmongThemselves) {
  Square(0, 1, {0, 1, 0, 1}, 2);
  Square(0, 1, {1, 0, 0, 1}, 1);     // made later, but lower
  Square(0, 0.5f, {0, 0, 1, 1}, 2);  // same keys as the first: registration order holds
  Step();
  const engine::Image frame = DrawFrame();
  EXPECT_TRUE(Near(frame.At(kWidth / 2 + 8, kHeight / 2), kGreen));
  EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), engine::Rgba8{0, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Orders, ParticleDrawTest,
                         ::testing::Values(OrderCase{1, kGreen}, OrderCase{0, kGreen},
                                           OrderCase{-1, kRed}));

}  // namespace
}  // namespace anim_test

/*
 * Checks that colour values outside 0 to 1, and NaN, are limited when they become bytes and when
 * they reach the screen. The first test calls the conversion directly. The second draws a
 * rectangle and a sprite with the same alpha over a blue background and compares one pixel of
 * each, so both drawing paths must agree.
 */
#include <limits>

#include "RenderFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteSheet.h"

using engine::Color;
using engine::Rgba8;

namespace {

TEST(Rgba8Test, ClampsEachChannelAtTheLastMoment) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    std::uint8_t out;
  } cases[] = {{-0.5f, 0},  {0.0f, 0}, {0.5f, 128}, {1.0f, 255},
               {1.7f, 255}, {nan, 0},  {inf, 255},  {-inf, 0}};
  // Values are rounded, not cut off: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75 gives 64
  // in the check below. NaN fails every comparison, so it needs its own expected result, 0.
  for (const Case& c : cases) EXPECT_EQ(Rgba8::Channel(c.in), c.out) << "input " << c.in;
  EXPECT_EQ(Rgba8::From(Color(2.0f, -1.0f, 0.25f, 1.7f)), (Rgba8{255, 0, 64, 255}));
}

class AlphaClampTest : public render_test::RenderTest {};

// An overlay over blue: alphas above 1 draw fully opaque, below 0 (or NaN) not at all, and in
// between blend linearly, for rectangles and tinted sprites alike.
TEST_F(AlphaClampTest, OverlayAlphaIsClampedWhenDrawn) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  const engine::Sprite& red = sheet->Get("red");
  // At alpha 0.5 the red channel becomes 128 and the blue keeps the remaining 127.
  struct Case {
    float alpha;
    Rgba8 expected;
  } cases[] = {
      {1.7f, {255, 0, 0, 255}},   {1.0f, {255, 0, 0, 255}},
      {0.5f, {128, 0, 127, 255}}, {0.0f, {0, 0, 255, 255}},
      {-0.5f, {0, 0, 255, 255}},  {std::numeric_limits<float>::quiet_NaN(), {0, 0, 255, 255}}};
  engine::ScreenCapture capture;
  for (const Case& c : cases) {
    renderer_.BeginFrame(Color(0, 0, 1));
    renderer_.FillRect({0, 0, 100, 180}, Color(1, 0, 0, c.alpha));
    engine::SpriteDraw draw;
    // Well to the right of the rectangle, which ends at x 100, so each sampled pixel shows one of
    // the two shapes and never a mix.
    draw.position = {200, 90};
    draw.scale = {4, 4};
    draw.tint =
        Color(1.5f, 1.5f, 1.5f, c.alpha);  // an over-bright tint leaves the texture as it is
    renderer_.DrawSprite(red, draw);
    const engine::Image& frame = capture.Read(display_.Renderer());
    // The tolerance of 2 allows for rounding in the blend.
    EXPECT_TRUE(render_test::Near(frame.At(50, 90), c.expected, 2)) << "rect at alpha " << c.alpha;
    EXPECT_TRUE(render_test::Near(frame.At(200, 90), c.expected, 2))
        << "sprite at alpha " << c.alpha;
    renderer_.EndFrame();
  }
}

}  // namespace

/*
 * Draws one complete frame, saves it as a PNG, loads the file again and checks pixels at places
 * worked out from the drawing calls. Solid shapes are compared by exact colour. The label's
 * outline depends on the font, so it is judged by how much bright ink its box holds and by the
 * untouched background around it. That box comes from the texture rendered beforehand with the
 * same text, size and alignment.
 */
#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteSheet.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Rgba8;

struct Box {
  int x0, y0, x1, y1;  // inclusive-exclusive pixels
};

int BrightPixels(const Image& image, const Box& box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      n += image.At(x, y).r > 160 && image.At(x, y).g > 160 && image.At(x, y).b > 160;
  return n;
}

// Walks the band `margin` pixels wide around `inner`, corners included. Coordinates are not
// clamped, so the box and its margin must lie within the image.
bool RingIsBackground(const Image& image, const Box& inner, int margin) {
  for (int y = inner.y0 - margin; y < inner.y1 + margin; ++y)
    for (int x = inner.x0 - margin; x < inner.x1 + margin; ++x) {
      const bool inside = x >= inner.x0 && x < inner.x1 && y >= inner.y0 && y < inner.y1;
      if (!inside && image.At(x, y) != render_test::kBackground8) return false;
    }
  return true;
}

class FrameTest : public render_test::RenderTest {};

// The whole path a game frame takes: sprites, a rectangle and a Spanish label drawn headless,
// captured to a PNG, read back from disk.
TEST_F(FrameTest, SpritesRectAndSpanishLabelLandWhereDrawn) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  engine::Font font(display_.Renderer(), engine::Font::Locate(engine::Font::kBold));
  const std::string label = "¡Año niño!";
  const engine::Texture* text = font.Render(label, 28, engine::TextAlign::Center);
  ASSERT_NE(text, nullptr);

  renderer_.BeginFrame(render_test::kBackground);
  engine::SpriteDraw pair;
  // The sprite covers x 60 - 32 = 28 to 92 and y 150 - 64 = 86 to 150, and turns from red to blue
  // at x 60.
  pair.position = {60, 150};  // pivot: bottom middle; 64x64 at scale 2
  pair.scale = {2, 2};
  renderer_.DrawSprite(sheet->Get("pair"), pair);
  engine::SpriteDraw red;
  // 16x32 about its middle: x 132 to 148 and y 24 to 56, so the sample at x 150 falls just past
  // its right edge.
  red.position = {140, 40};
  renderer_.DrawSprite(sheet->Get("red"), red);
  renderer_.FillRect({220, 20, 60, 40}, Color(0.2f, 0.8f, 0.3f));
  // The alpha is above 1 and has to act as full. Wrapped into a byte, 1.4 * 255 = 357 would become
  // 101 and white over the background would reach only about 120, below the 160 that counts as
  // bright.
  renderer_.DrawText(font, label, 28, {200, 110}, Color(1, 1, 1, 1.4f), engine::TextAlign::Center);
  const auto file = render_test::OutputFolder() / "frame.png";
  engine::ScreenCapture capture;
  capture.SavePng(display_.Renderer(), file);
  renderer_.EndFrame();

  const Image image = Image::LoadPng(file);
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  EXPECT_EQ(image.At(40, 120), render_test::kRed);
  EXPECT_EQ(image.At(80, 120), render_test::kBlue);
  EXPECT_EQ(image.At(60, 155), render_test::kBackground8) << "below the pivot";
  EXPECT_EQ(image.At(60, 80), render_test::kBackground8) << "above the sprite";
  EXPECT_EQ(image.At(140, 40), render_test::kRed);
  EXPECT_EQ(image.At(150, 40), render_test::kBackground8);
  // 0.3 * 255 = 76.5, which rounds up to 77.
  EXPECT_EQ(image.At(250, 40), (Rgba8{51, 204, 77, 255}));
  EXPECT_EQ(image.At(10, 10), render_test::kBackground8);
  EXPECT_EQ(image.At(310, 170), render_test::kBackground8);

  const int left = 200 - text->Width() / 2;
  const Box labelBox{left, 110, left + text->Width(), 110 + text->Height()};
  EXPECT_GT(BrightPixels(image, labelBox), text->Width() * text->Height() / 10)
      << "the label has ink";
  EXPECT_TRUE(RingIsBackground(image, labelBox, 3)) << "and nothing around it";
}

}  // namespace

/*
 * Draws through the renderer, reads the frame back and checks single pixels, so placement,
 * mirroring, rotation, tint and the handling of absurd coordinates are judged by what was really
 * drawn. A test loads the small red and blue sheet, opens a frame with BeginFrame, draws, reads
 * the pixels through a ScreenCapture and only then calls EndFrame. That order matters, because the
 * read has to see the drawing of the frame that is still open. The display and the renderer come
 * from the shared render fixture.
 */
#include <limits>

#include "RenderFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteSheet.h"

namespace {

using engine::Rgba8;
using render_test::kBackground8;
using render_test::kBlue;
using render_test::kRed;

// One pixel to look at and the colour it must have; kBackground8 marks places the sprite must
// leave uncovered.
struct Probe {
  int x, y;
  Rgba8 expected;
};

class SpriteDrawTest : public render_test::RenderTest {};

// Left red, right blue, drawn 64x64 with the pivot at (160, 120) ("pair": pivot at the bottom
// middle, "corner": at the bottom-left): mirroring keeps the pivot in place, turning is
// counter-clockwise about it.
TEST_F(SpriteDrawTest, PivotMirrorAndRotation) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  // With its bottom middle on (160, 120), the 64x64 "plain" sprite covers x 128 to 192 and y 56 to
  // 120, red up to x 160 and blue beyond. The probes at x 144 and 176 sit 16 pixels from the seam
  // and from the outer edges, so edge rounding cannot decide the result.
  struct Case {
    const char* name;
    const char* frame;
    // A negative x scale must mirror just as flipX does: both cases expect blue at x 144.
    engine::Vector2 scale;
    // In degrees. At 90 the sprite's top points left, so "pair" covers x 96 to 160 and y 88 to
    // 152, and its left half swings to the bottom: red at y 136, blue at y 104.
    float rotation;
    // A flipped sprite stays attached to its pivot: with flipY it hangs from y 120 down to 184
    // instead of standing on it.
    bool flipX, flipY;
    std::vector<Probe> probes;
  } cases[] = {
      {"plain",
       "pair",
       {2, 2},
       0,
       false,
       false,
       {{144, 100, kRed}, {176, 100, kBlue}, {160, 125, kBackground8}, {160, 52, kBackground8}}},
      {"flipX",
       "pair",
       {2, 2},
       0,
       true,
       false,
       {{144, 100, kBlue}, {176, 100, kRed}, {160, 125, kBackground8}}},
      {"negative scale", "pair", {-2, 2}, 0, false, false, {{144, 100, kBlue}, {176, 100, kRed}}},
      {"flipY hangs below",
       "pair",
       {2, 2},
       0,
       false,
       true,
       {{144, 140, kRed}, {176, 140, kBlue}, {144, 100, kBackground8}}},
      {"turned 90 ccw",
       "pair",
       {2, 2},
       90,
       false,
       false,
       {{128, 136, kRed}, {128, 104, kBlue}, {176, 100, kBackground8}, {144, 80, kBackground8}}},
      {"turned 180",
       "pair",
       {2, 2},
       180,
       false,
       false,
       {{144, 140, kBlue}, {176, 140, kRed}, {160, 100, kBackground8}}},
      {"corner",
       "corner",
       {2, 2},
       0,
       false,
       false,
       {{176, 100, kRed}, {208, 100, kBlue}, {150, 100, kBackground8}}},
      {"corner flipX",
       "corner",
       {2, 2},
       0,
       true,
       false,
       {{112, 100, kBlue}, {144, 100, kRed}, {170, 100, kBackground8}}},
      {"corner turned 90 ccw",
       "corner",
       {2, 2},
       90,
       false,
       false,
       {{128, 104, kRed}, {128, 72, kBlue}, {128, 130, kBackground8}, {170, 100, kBackground8}}},
  };
  engine::ScreenCapture capture;
  for (const Case& c : cases) {
    // Clears what the previous case drew, which would otherwise spoil the background probes.
    renderer_.BeginFrame(render_test::kBackground);
    engine::SpriteDraw draw;
    draw.position = {160, 120};
    draw.scale = c.scale;
    draw.rotation = c.rotation;
    draw.flipX = c.flipX;
    draw.flipY = c.flipY;
    renderer_.DrawSprite(sheet->Get(c.frame), draw);
    const engine::Image& frame = capture.Read(display_.Renderer());
    for (const Probe& p : c.probes)
      EXPECT_TRUE(render_test::Near(frame.At(p.x, p.y), p.expected, 8))
          << c.name << " at " << p.x << "," << p.y << ": " << int(frame.At(p.x, p.y).r) << " "
          << int(frame.At(p.x, p.y).g) << " " << int(frame.At(p.x, p.y).b);
    renderer_.EndFrame();
  }
}

TEST_F(SpriteDrawTest, TexturedQuadTakesItsRegionAndTint) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  renderer_.BeginFrame(render_test::kBackground);
  engine::Quad quad;
  // Covers x 10 to 110 and y 10 to 60. Two probes sit near opposite corners, so red showing at
  // (15, 15) would mean the whole image was stretched over the quad; the third is 5 pixels past
  // the right edge.
  quad.dest = {10, 10, 100, 50};
  // Halves the red channel only, so a blue without red stays as it is and can be compared exactly.
  quad.tint = engine::Color(0.5f, 1, 1);
  renderer_.DrawTexture(sheet->Image(), SDL_Rect{16, 0, 16, 32}, quad);  // the blue half only
  engine::ScreenCapture capture;
  const engine::Image& frame = capture.Read(display_.Renderer());
  EXPECT_EQ(frame.At(15, 15), kBlue);
  EXPECT_EQ(frame.At(105, 55), kBlue);
  EXPECT_EQ(frame.At(115, 35), kBackground8);
  renderer_.EndFrame();
}

// Objects flung far off (or with NaN positions) are skipped instead of reaching SDL's integer
// conversions.
TEST_F(SpriteDrawTest, FarOffAndNanShapesDrawNothing) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  // 1e30 is a finite float but far beyond the range of int, so it tests the size limit while NaN
  // tests the undefined case.
  const float nan = std::numeric_limits<float>::quiet_NaN(), huge = 1e30f;
  renderer_.BeginFrame(render_test::kBackground);
  renderer_.FillRect({nan, 10, 100, 100}, engine::Color(1, 0, 0));
  // Spans the whole screen on paper, yet is expected to be skipped, not clamped to the visible
  // part.
  renderer_.FillRect({-huge, -huge, 2 * huge, 2 * huge}, engine::Color(1, 0, 0));
  renderer_.DrawLine({10, 10}, {huge, nan}, engine::Color(1, 0, 0));
  engine::SpriteDraw draw;
  draw.position = {160, 90};
  draw.scale = {huge, huge};
  renderer_.DrawSprite(sheet->Get("pair"), draw);
  // Back to a normal scale, so that the NaN rotation is the only reason left to skip the sprite.
  draw.scale = {1, 1};
  draw.rotation = nan;
  renderer_.DrawSprite(sheet->Get("pair"), draw);
  engine::ScreenCapture capture;
  const engine::Image& frame = capture.Read(display_.Renderer());
  // Samples every seventh pixel both ways; the ASSERT stops at the first wrong one instead of
  // reporting them all.
  for (int y = 0; y < frame.height; y += 7)
    for (int x = 0; x < frame.width; x += 7)
      ASSERT_EQ(frame.At(x, y), kBackground8) << x << "," << y;
  renderer_.EndFrame();
}

}  // namespace

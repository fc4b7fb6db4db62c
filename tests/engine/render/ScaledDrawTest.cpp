// Textures drawn at another size come from copies scaled once: what must hold for every look.
#include "RenderFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteSheet.h"

namespace {

using engine::Rgba8;
using render_test::kBackground8;
using render_test::kBlue;
using render_test::kRed;

class ScaledDrawTest : public render_test::RenderTest {
 protected:
  const engine::Image& Frame() { return capture_.Read(display_.Renderer()); }
  engine::ScreenCapture capture_;
};

// Tiles placed edge to edge at fractional positions meet without a gap or an overlap column.
TEST_F(ScaledDrawTest, NeighboursAtFractionalPositionsLeaveNoSeam) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  renderer_.BeginFrame(render_test::kBackground);
  engine::Quad quad;
  const float width = 20.35f;
  for (int i = 0; i < 8; ++i) {
    quad.dest = {10.4f + width * static_cast<float>(i), 20, width, 30};
    renderer_.DrawTexture(sheet->Image(), SDL_Rect{16, 0, 16, 32}, quad);  // blue
  }
  const engine::Image& frame = Frame();
  for (int x = 11; x < 10 + 8 * 20; ++x) EXPECT_EQ(frame.At(x, 35), kBlue) << "column " << x;
  EXPECT_EQ(frame.At(9, 35), kBackground8);
  renderer_.EndFrame();
}

// Copies are told apart by region, size, mirroring and texture: none stands in for another.
TEST_F(ScaledDrawTest, EachRegionSizeAndMirrorHasItsOwnCopy) {
  auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  struct Case {
    const char* name;
    SDL_Rect region;
    bool flipX;
    Rgba8 left, right;
  } cases[] = {
      {"red half", {0, 0, 16, 32}, false, kRed, kRed},
      {"blue half", {16, 0, 16, 32}, false, kBlue, kBlue},
      {"both", {0, 0, 32, 32}, false, kRed, kBlue},
      {"both mirrored", {0, 0, 32, 32}, true, kBlue, kRed},
      {"both again", {0, 0, 32, 32}, false, kRed, kBlue},
  };
  for (const Case& c : cases) {
    renderer_.BeginFrame(render_test::kBackground);
    engine::Quad quad;
    quad.dest = {100, 50, 64, 64};
    quad.flipX = c.flipX;
    renderer_.DrawTexture(sheet->Image(), c.region, quad);
    const engine::Image& frame = Frame();
    EXPECT_TRUE(render_test::Near(frame.At(104, 80), c.left)) << c.name;
    EXPECT_TRUE(render_test::Near(frame.At(159, 80), c.right)) << c.name;
    renderer_.EndFrame();
  }
  // A texture made after the first went (often at its address) gets copies of its own pixels.
  sheet.reset();
  render_test::WriteWhitePng(folder_ / "test.png", 32);
  sheet = engine::SpriteSheet::Load(display_.Renderer(), folder_ / "test.json");
  renderer_.BeginFrame(render_test::kBackground);
  engine::Quad quad;
  quad.dest = {100, 50, 64, 64};
  renderer_.DrawTexture(sheet->Image(), SDL_Rect{0, 0, 32, 32}, quad);
  EXPECT_EQ(Frame().At(130, 80), (Rgba8{255, 255, 255, 255}));
  renderer_.EndFrame();
}

// An opaque copy is drawn without blending, yet a translucent tint still shows what lies under it.
TEST_F(ScaledDrawTest, TranslucentTintOverAnOpaqueCopyBlends) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  renderer_.BeginFrame(engine::Color(0, 0, 0, 1));
  engine::Quad quad;
  quad.dest = {10, 10, 48, 48};
  renderer_.DrawTexture(sheet->Image(), SDL_Rect{0, 0, 16, 32}, quad);  // opaque red
  quad.dest = {70, 10, 48, 48};
  quad.tint = engine::Color(1, 1, 1, 0.5f);
  renderer_.DrawTexture(sheet->Image(), SDL_Rect{0, 0, 16, 32}, quad);
  const engine::Image& frame = Frame();
  EXPECT_EQ(frame.At(30, 30), kRed);
  EXPECT_TRUE(render_test::Near(frame.At(90, 30), Rgba8{128, 0, 0, 255}, 3))
      << int(frame.At(90, 30).r);
  renderer_.EndFrame();
}

// Partly off the screen on any side: the part on it is the part of the picture that belongs there.
TEST_F(ScaledDrawTest, ClippedAtTheScreenEdgesKeepsThePictureInPlace) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  struct Case {
    const char* name;
    engine::Rect dest;
    int redX, blueX, y;
  } cases[] = {
      {"off the left", {-40, 20, 96, 48}, 2, 50, 40},
      {"off the right", {kWidth - 56.0f, 20, 96, 48}, kWidth - 50, kWidth - 2, 40},
      {"off the top", {100, -30, 96, 48}, 110, 190, 5},
      {"off the bottom", {100, kHeight - 10.0f, 96, 48}, 110, 190, kHeight - 3},
  };
  for (const Case& c : cases) {
    renderer_.BeginFrame(render_test::kBackground);
    engine::Quad quad;
    quad.dest = c.dest;
    renderer_.DrawTexture(sheet->Image(), SDL_Rect{0, 0, 32, 32}, quad);
    const engine::Image& frame = Frame();
    EXPECT_TRUE(render_test::Near(frame.At(c.redX, c.y), kRed)) << c.name;
    EXPECT_TRUE(render_test::Near(frame.At(c.blueX, c.y), kBlue)) << c.name;
    renderer_.EndFrame();
  }
}

// A layer stretched over many screens (too large for one copy) is drawn in tiles: its visible
// part in place, mirrored as asked, without a gap between tiles.
TEST_F(ScaledDrawTest, ALayerManyScreensWideShowsItsVisiblePartWithoutSeams) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  struct Case {
    const char* name;
    bool flipX;
    Rgba8 left, right;  // either side of the red-blue edge, at x 50
  } cases[] = {{"plain", false, kRed, kBlue}, {"mirrored", true, kBlue, kRed}};
  for (const Case& c : cases) {
    renderer_.BeginFrame(render_test::kBackground);
    engine::Quad quad;
    quad.dest = {-4450.3f, -9000, 9000, 18100};  // 281 x 566 times the 32 x 32 picture
    quad.flipX = c.flipX;
    renderer_.DrawTexture(sheet->Image(), SDL_Rect{0, 0, 32, 32}, quad);
    const engine::Image& frame = Frame();
    EXPECT_TRUE(render_test::Near(frame.At(40, 90), c.left)) << c.name;
    EXPECT_TRUE(render_test::Near(frame.At(60, 90), c.right)) << c.name;
    for (int y = 0; y < kHeight; y += 7)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_NE(frame.At(x, y), kBackground8) << c.name << " at " << x << "," << y;
    renderer_.EndFrame();
  }
}

}  // namespace

// A frame that spreads its copies makes about kPixelsPerFrame of new ones and leaves the other
// sprites out until a later frame has made them; one that does not makes them all. No copy is made
// twice.
TEST_F(ScaledDrawTest, NewCopiesOverAFramesShareWaitForTheNextFrames) {
  const auto sheet = engine::SpriteSheet::Load(display_.Renderer(), WriteTestSheet());
  using Cache = engine::ScaledTextureCache;
  // Each copy a quarter of the share, so that four fit a frame and the fifth does not.
  constexpr int kSide = 512;
  static_assert(std::size_t{kSide} * kSide * 4 == Cache::kPixelsPerFrame);
  static_assert(std::size_t{kSide} * kSide * 4 <= Cache::kMaxCopyBytes);
  constexpr int kSprites = 6;
  struct Case {
    const char* name;
    bool spread;
    std::size_t madeByFrame[2];
    bool lastShownInFirstFrame;
  } cases[] = {
      {"spread", true, {4, kSprites}, false},
      {"whole", false, {kSprites, kSprites}, true},
  };
  for (const Case& c : cases) {
    engine::Renderer2D renderer(display_.Renderer());
    for (int frame = 0; frame < 2; ++frame) {
      renderer.BeginFrame(render_test::kBackground);
      renderer.SetSpreadCopies(c.spread);
      engine::Quad quad;
      // Regions that differ by a column: every sprite asks for its own copy. All but the last lie
      // off the screen (copied all the same); the last, the red half, where it is looked for.
      quad.dest = {-600, -600, kSide, kSide};
      for (int i = kSprites - 1; i >= 0; --i) {
        if (i == 0) quad.dest = {10, 10, kSide, kSide};
        renderer.DrawTexture(sheet->Image(), SDL_Rect{i, 0, 16, 32}, quad);
      }
      EXPECT_EQ(renderer.ScaledCopies().Size(), c.madeByFrame[frame])
          << c.name << ", frame " << frame;
      const bool shown = frame > 0 || c.lastShownInFirstFrame;
      EXPECT_EQ(render_test::Near(Frame().At(20, 20), kRed), shown)
          << c.name << ", frame " << frame;
      renderer.EndFrame();
    }
  }
}

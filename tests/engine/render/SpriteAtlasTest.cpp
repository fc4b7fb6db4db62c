/*
 * Checks that atlases packed the way art tools do it load into the same sprites as the engine's
 * own sheet format, and that faulty ones are refused with a precise message. One synthetic frame
 * is written twice, by Plain() as a simple sheet and by Atlas() inside a larger image with
 * optional trimming and rotation, and the loaded sprites are compared pixel by pixel. The error
 * test keeps one small image and rewrites the JSON for each case.
 */
#include <cstdint>
#include <string>

#include <SDL.h>
#include <fmt/format.h>

#include "RenderFixture.h"
#include "engine/render/SpriteSheet.h"

namespace {

using render_test::LoadErrorOf;

using engine::SpriteSheet;

// The source frame: 12x7 pixels, transparent but for a 6x4 box at (3, 2) whose every pixel
// differs, so a pixel read from the wrong place shows.
constexpr int kW = 12, kH = 7;
constexpr SDL_Rect kBox{3, 2, 6, 4};

// The colour encodes the position: (3, 2) gives red 60 and green 60, (8, 5) gives 160 and 150.
// Values in the box stay under 256, so the casts to a byte lose nothing; a larger or moved kBox
// could make them wrap.
engine::Rgba8 Source(int x, int y) {
  const bool inside = x >= kBox.x && x < kBox.x + kBox.w && y >= kBox.y && y < kBox.y + kBox.h;
  if (!inside) return {0, 0, 0, 0};
  return {static_cast<std::uint8_t>(20 * x), static_cast<std::uint8_t>(30 * y), 100, 255};
}

// Rows are packed without padding at four bytes a pixel, so (3, 2) in a 12 wide image starts at
// byte (2 * 12 + 3) * 4 = 108. Nothing checks bounds: x and y must lie inside the image.
void Put(engine::Image& image, int x, int y, engine::Rgba8 c) {
  std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

engine::Image Blank(int w, int h, engine::Rgba8 fill) {
  engine::Image image;
  image.width = w, image.height = h;
  image.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(image, x, y, fill);
  return image;
}

// ARGB8888 of the sprite's texture at the region's (x, y).
std::uint32_t Pixel(const engine::Sprite& s, int x, int y) {
  const SDL_Surface* p = s.texture->Pixels();
  // The pitch is in bytes and may exceed four times the width, so the row is found with byte
  // arithmetic and only then indexed as 32-bit pixels. Adding the region's corner makes (0, 0) the
  // frame's first pixel wherever the frame lies in the texture.
  const auto* row = reinterpret_cast<const std::uint8_t*>(p->pixels) + (s.region.y + y) * p->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[s.region.x + x];
}

class SpriteAtlasTest : public render_test::RenderTest {
 protected:
  // The frame as our own sheet, untrimmed and upright: what every atlas case must equal.
  std::unique_ptr<SpriteSheet> Plain() {
    engine::Image image = Blank(kW, kH, {0, 0, 0, 0});
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) Put(image, x, y, Source(x, y));
    image.SavePng(folder_ / "plain.png");
    // This format counts the pivot's y from the bottom, so 0.75 here is the same point as the 0.25
    // from the top that Atlas() writes.
    render_test::WriteText(folder_ / "plain.json", R"({"image": "plain.png", "pixelsPerUnit": 16,
      "frames": [{"name": "f", "rect": [0, 0, 12, 7], "pivot": [0.25, 0.75]}]})");
    return SpriteSheet::Load(display_.Renderer(), folder_ / "plain.json");
  }

  // The frame stored at (5, 3) of a 40x40 image of junk, as an art tool packs it.
  std::unique_ptr<SpriteSheet> Atlas(bool trimmed, bool rotated, bool frameAsStored) {
    const SDL_Rect placed = trimmed ? kBox : SDL_Rect{0, 0, kW, kH};
    // The junk is opaque, so a pixel read from outside the stored frame cannot pass for the
    // transparent margin.
    engine::Image image = Blank(40, 40, {250, 0, 250, 255});
    for (int v = 0; v < placed.h; ++v)
      for (int u = 0; u < placed.w; ++u) {
        // A quarter turn clockwise takes upright (u, v) to (h - 1 - v, u).
        const int x = rotated ? placed.h - 1 - v : u, y = rotated ? u : v;
        // Trimmed and rotated, the box's first pixel (u, v) = (0, 0) gets x = 4 - 1 - 0 = 3 and y
        // = 0, so it lands at (8, 3) in the image with the colour of Source(3, 2).
        Put(image, 5 + x, 3 + y, Source(placed.x + u, placed.y + v));
      }
    image.SavePng(folder_ / "atlas.png");
    // A turned frame's size may be given either way: with swap the box is written as 4x6, as it
    // lies in the image, otherwise as 6x4, as it looks upright. Without rotation the flag changes
    // nothing.
    const bool swap = rotated && frameAsStored;
    render_test::WriteText(folder_ / "atlas.json",
                           fmt::format(R"({{"frames": {{"f": {{
          "frame": {{"x": 5, "y": 3, "w": {}, "h": {}}}, "rotated": {}, "trimmed": {},
          "spriteSourceSize": {{"x": {}, "y": {}, "w": {}, "h": {}}}, "sourceSize": {{"w": 12, "h": 7}},
          "pivot": {{"x": 0.25, "y": 0.25}}}}}},
          "meta": {{"image": "atlas.png", "pixelsPerUnit": 16}}}})",
                                       swap ? placed.h : placed.w, swap ? placed.w : placed.h,
                                       rotated, trimmed, placed.x, placed.y, placed.w, placed.h));
    return SpriteSheet::Load(display_.Renderer(), folder_ / "atlas.json");
  }
};

// What reaches the renderer (pixels, size, pivot) is the untrimmed upright frame's, whichever
// way the tool packed it.
TEST_F(SpriteAtlasTest, TrimmedAndRotatedFramesMatchTheUntrimmedOne) {
  const auto plain = Plain();
  const engine::Sprite& want = plain->Get("f");
  struct Case {
    bool trimmed, rotated, frameAsStored;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false},
               {true, true, false},   {true, true, true},   {false, true, true}};
  for (const Case& c : cases) {
    const std::string name = fmt::format("trimmed {} rotated {} frame as stored {}", c.trimmed,
                                         c.rotated, c.frameAsStored);
    const auto atlas = Atlas(c.trimmed, c.rotated, c.frameAsStored);
    const engine::Sprite& got = atlas->Get("f");
    EXPECT_EQ(got.WorldSize(), want.WorldSize()) << name;
    EXPECT_EQ(got.pivot, want.pivot) << name << ": the tools' pivot is from the top left";
    // Pixel() checks no bounds, so a wrong region size has to end the test before the loops below
    // read with it.
    ASSERT_EQ(got.region.w, kW) << name;
    ASSERT_EQ(got.region.h, kH) << name;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(Pixel(got, x, y), Pixel(want, x, y)) << name;
  }
}

TEST_F(SpriteAtlasTest, BadAtlasesNameTheFileAndTheFrame) {
  Blank(8, 8, {0, 0, 0, 255}).SavePng(folder_ / "a.png");
  const std::string frame =
      R"("frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4})";
  struct Case {
    const char* name;
    std::string frames, meta, words;
  } cases[] = {
      {"outside the image", R"({"f": {"frame": {"x": 6, "y": 0, "w": 4, "h": 4}}})", "",
       "frame 'f' [6, 0, 4, 4] lies outside the 8x8 image"},
      {"trim leaves the source",
       R"({"f": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "trimmed": true,
           "spriteSourceSize": {"x": 2, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 5, "h": 4}}})",
       "", "frame 'f' \"spriteSourceSize\" [2, 0, 4, 4] leaves its 5x4 source"},
      {"trimmed without sizes", R"({"f": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4},
           "trimmed": true}})",
       "", "frame 'f' is trimmed but lacks"},
      {"frame does not hold the trim",
       R"({"f": {"frame": {"x": 0, "y": 0, "w": 3, "h": 4},
           "spriteSourceSize": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}}})",
       "", "frame 'f' \"frame\" 3x4 does not hold the 4x4"},
      {"negative", R"({"f": {"frame": {"x": -1, "y": 0, "w": 4, "h": 4}}})", "",
       "frame 'f' \"frame\" needs \"x\" as a whole number from 0"},
      {"array without filename", R"([{"frame": {"x": 0, "y": 0, "w": 4, "h": 4}}])", "",
       "frames[0] must be an object with a \"filename\""},
      {"tag past the frames", R"({"f": {)" + frame + "}}",
       R"(, "frameTags": [{"name": "run", "from": 0, "to": 3}])",
       "frameTags[0] 'run' runs from frame 0 to 3, but the atlas has frames 0 to 0"},
      {"tag direction", R"({"f": {)" + frame + "}}",
       R"(, "frameTags": [{"name": "run", "from": 0, "to": 0, "direction": "sideways"}])",
       "'sideways' is none of forward"},
      {"image leaves the folder", R"({"f": {)" + frame + "}}", "", "leaves the atlas's folder"},
      {"source past the largest image",
       R"({"f": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "trimmed": true,
           "spriteSourceSize": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 60000, "h": 60000}}})",
       "", "the unpacked frames need a 60004x60004 image; an image is at most 8192 pixels a side"},
  };
  for (const Case& c : cases) {
    // The path belongs to "meta", not to the frames, so this case is picked out by its name;
    // renaming it in the table alone would give it the valid a.png and no error.
    const std::string image =
        std::string(c.name) == "image leaves the folder" ? "../a.png" : "a.png";
    // The meta text lands right after the image string inside the same object, so a non-empty one
    // must begin with a comma.
    render_test::WriteText(
        folder_ / "bad.json",
        fmt::format(R"({{"frames": {}, "meta": {{"image": "{}"{}}}}})", c.frames, image, c.meta));
    const std::string what =
        LoadErrorOf([&] { SpriteSheet::Load(display_.Renderer(), folder_ / "bad.json"); });
    EXPECT_NE(what.find("bad.json"), std::string::npos) << c.name << ": " << what;
    EXPECT_NE(what.find(c.words), std::string::npos) << c.name << ": " << what;
  }
}

}  // namespace

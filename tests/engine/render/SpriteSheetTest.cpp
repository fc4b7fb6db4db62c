/*
 * Checks loading of sheets in the engine's own JSON format, first directly through
 * SpriteSheet::Load() and then through SpriteSheetCache. The direct tests cover what a frame
 * carries and the messages for faulty files. The cache tests cover sharing by name, preloading
 * with and without a worker, and the memory of failed loads, with a plain Load() of the same file
 * as the yardstick for preloads. Each test starts from the sheet SetUp() writes to folder_, and
 * several change or delete files between calls, so the order of writes and calls within a test
 * matters.
 */
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>

#include "RenderFixture.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/SpriteSheetCache.h"

namespace {

using render_test::ErrorOf;
using render_test::LoadErrorOf;

using engine::SpriteSheet;
using engine::SpriteSheetCache;

class SpriteSheetTest : public render_test::RenderTest {
 protected:
  void SetUp() override { WriteTestSheet(); }
};

TEST_F(SpriteSheetTest, FramesCarryRegionPivotAndScale) {
  const auto sheet = SpriteSheet::Load(display_.Renderer(), folder_ / "test.json");
  EXPECT_EQ(sheet->Name(), "test");
  ASSERT_EQ(sheet->Sprites().size(), 3u);
  const engine::Sprite& pair = sheet->Get("pair");
  EXPECT_EQ(pair.texture, &sheet->Image());
  EXPECT_EQ(pair.region.w, 32);
  EXPECT_EQ(pair.pivot, (engine::Vector2{0.5f, 0.0f})) << "the sheet's pivot";
  EXPECT_EQ(pair.WorldSize(), (engine::Vector2{1.0f, 1.0f})) << "32 px at 32 px per unit";
  const engine::Sprite& red = sheet->Get("red");
  EXPECT_EQ(red.pivot, (engine::Vector2{0.5f, 0.5f})) << "the frame's own pivot";
  // At 32 pixels per unit, 0.5 by 1 units means a frame of 16x32 pixels, half of the pair.
  EXPECT_EQ(red.WorldSize(), (engine::Vector2{0.5f, 1.0f}));
  EXPECT_EQ(red.border, (engine::SpriteBorder{2, 3, 4, 5}));
  EXPECT_EQ(pair.border, engine::SpriteBorder{}) << "no border unless given";
  // An unknown name is an ordinary answer for Find(), which returns null, but an error for Get(),
  // which throws and names both the sheet and the frame.
  EXPECT_EQ(sheet->Find("blue"), nullptr);
  const std::string what = ErrorOf([&] { sheet->Get("blue"); });
  EXPECT_NE(what.find("sprite sheet 'test' has no frame 'blue'"), std::string::npos) << what;
}

// Every fault names the JSON file and says what is wrong with which frame.
TEST_F(SpriteSheetTest, BadDescriptionsNameTheFileAndTheFault) {
  const std::string frame = R"({"name": "a", "rect": [0, 0, 8, 8]})";
  // Some cases turn on their numbers. The huge rect's 2147483000 fits an int, but adding its width
  // of 2000 passes the int limit of 2147483647; the vast width is the largest unsigned 64-bit
  // value. The rect outside ends at 20 + 16 = 36 in a 32 wide image, and the border that is too
  // wide takes 5 + 4 = 9 of 8 pixels.
  struct Case {
    const char* name;
    std::string json;
    const char* words;
  } cases[] = {
      {"syntax", "{\"image\": \"test.png\",\n \"frames\": [", "line 2"},
      {"number past a double", "{\"image\": \"test.png\", \"pixelsPerUnit\": 1e999}",
       "number overflow parsing '1e999'"},
      {"not an object", "[1, 2]", "top level must be an object"},
      {"no image", "{\"frames\": [" + frame + "]}", "\"image\" must name the PNG"},
      {"image missing", "{\"image\": \"gone.png\", \"frames\": [" + frame + "]}",
       "gone.png' not found"},
      {"image outside", "{\"image\": \"../test.png\", \"frames\": [" + frame + "]}",
       "leaves the sheet's folder"},
      {"absolute image", "{\"image\": \"/tmp/test.png\", \"frames\": [" + frame + "]}",
       "must be relative"},
      {"no frames", R"({"image": "test.png", "frames": []})",
       "\"frames\" must be a non-empty array"},
      {"nameless frame", R"({"image": "test.png", "frames": [{"rect": [0, 0, 8, 8]}]})",
       "frames[0] must be an object with a \"name\""},
      {"no rect", R"({"image": "test.png", "frames": [{"name": "a"}]})",
       "frames[0] 'a' has no \"rect\""},
      {"rect of text",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, "8", 8]}]})",
       "frames[0] 'a' \"rect\" must be four integers"},
      {"rect outside",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [20, 0, 16, 32]}]})",
       "outside the 32x32 image"},
      {"huge rect",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [2147483000, 0, 2000, 8]}]})",
       "frames[0] 'a' \"rect\" must be four integers"},
      {"vast rect",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 18446744073709551615, 8]}]})",
       "\"rect\" must be four integers"},
      {"negative rect",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [-4, 0, 8, 8]}]})",
       "is empty or outside"},
      {"empty rect", R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 0, 8]}]})",
       "is empty or outside"},
      {"twice", "{\"image\": \"test.png\", \"frames\": [" + frame + ", " + frame + "]}",
       "frames[1] 'a': a frame of that name comes earlier"},
      {"bad pivot",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 8, 8], "pivot": [1]}]})",
       "frames[0] 'a' \"pivot\" must be two numbers"},
      {"border of text",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 8, 8], "border": [1, 1, "1", 1]}]})",
       "frames[0] 'a' \"border\" must be four integers"},
      {"negative border",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 8, 8], "border": [1, -1, 1, 1]}]})",
       "of 0 or more"},
      {"border too wide",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 8, 8], "border": [5, 1, 4, 1]}]})",
       "wider or taller than the frame"},
      {"far pivot",
       R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 8, 8], "pivot": [0.5, 1e30]}]})",
       "frames[0] 'a' \"pivot\" [0.5, 1e+30] is more than 64 frames away"},
      {"zero scale", "{\"image\": \"test.png\", \"pixelsPerUnit\": 0, \"frames\": [" + frame + "]}",
       "\"pixelsPerUnit\" must be above 0"},
      {"text scale",
       "{\"image\": \"test.png\", \"pixelsPerUnit\": \"64\", \"frames\": [" + frame + "]}",
       "\"pixelsPerUnit\" must be a number"},
  };
  for (const Case& c : cases) {
    const auto file = folder_ / "bad.json";
    // One file is rewritten for each case and loaded without a cache, so no earlier failure can
    // carry over into the next.
    render_test::WriteText(file, c.json);
    const std::string what = LoadErrorOf([&] { SpriteSheet::Load(display_.Renderer(), file); });
    // The full path is checked as well as the words, so a message with the right fault but only
    // the sheet's short name still fails.
    EXPECT_NE(what.find("sprite sheet '" + file.string() + "'"), std::string::npos)
        << c.name << ": " << what;
    EXPECT_NE(what.find(c.words), std::string::npos) << c.name << ": " << what;
  }
}

TEST_F(SpriteSheetTest, MissingFilesAndDamagedImagesAreNamed) {
  std::string what =
      LoadErrorOf([&] { SpriteSheet::Load(display_.Renderer(), folder_ / "absent.json"); });
  EXPECT_NE(what.find((folder_ / "absent.json").string() + "' not found"), std::string::npos)
      << what;

  // The file opens with the PNG signature but has no valid chunks after it, so a check of the
  // first bytes alone would let it through.
  render_test::WriteText(folder_ / "damaged.png", "\x89PNG\r\n\x1a\n but then nothing");
  render_test::WriteText(
      folder_ / "damaged.json",
      R"({"image": "damaged.png", "frames": [{"name": "a", "rect": [0, 0, 1, 1]}]})");
  what = LoadErrorOf([&] { SpriteSheet::Load(display_.Renderer(), folder_ / "damaged.json"); });
  // The message must name the image itself, since the JSON that points to it is sound.
  EXPECT_NE(what.find("cannot read image '" + (folder_ / "damaged.png").string() + "'"),
            std::string::npos)
      << what;
}

TEST_F(SpriteSheetTest, CacheLoadsOnceByNameAndRetriesAFailedLoad) {
  SpriteSheetCache cache(display_.Renderer(), folder_);
  const SpriteSheet& first = cache.Get("test");
  // Comparing addresses shows that the second Get() returns the same object and not an equal one
  // loaded again.
  EXPECT_EQ(&cache.Get("test"), &first);
  EXPECT_EQ(&cache.FindSprite("test/red"), first.Find("red"));
  EXPECT_NE(ErrorOf([&] { cache.FindSprite("test/nope"); }).find("has no frame 'nope'"),
            std::string::npos);
  // These names are empty, climb out of the folder or hold a slash. They are refused as bad
  // arguments, a different exception type from the one for a file that fails to load.
  for (const char* name : {"", "..", "../test", "sub/test", "test/"})
    EXPECT_THROW(cache.Get(name), std::invalid_argument) << "'" << name << "'";
  EXPECT_THROW(cache.FindSprite("test"), std::invalid_argument) << "no frame part";

  render_test::WriteText(folder_ / "late.json", "{");
  EXPECT_THROW(cache.Get("late"), std::runtime_error);
  // The new text is longer than the single brace it replaces, so the file has visibly changed and
  // the cache reads it again.
  render_test::WriteText(
      folder_ / "late.json",
      R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 4, 4]}]})");
  EXPECT_EQ(cache.Get("late").Sprites().size(), 1u) << "the fixed file loads";
}

}  // namespace

namespace {

// Preloads decode on a worker, or without threads one a PrepareOne() call; either way Get() hands
// out the sheet a plain load makes, and a bad file fails at Get() as a plain load does.
class SpriteSheetPreloadTest : public SpriteSheetTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(SpriteSheetPreloadTest, GetGivesWhatALoadGivesAndReportsItsFault) {
  const bool threaded = GetParam();
  SpriteSheetCache cache(display_.Renderer(), folder_);
  cache.SetThreaded(threaded);
  render_test::WriteText(folder_ / "broken.json", "{");
  // The repeated name counts once, and the empty and climbing names are passed over without an
  // error, which leaves two sheets to prepare.
  for (const char* name : {"test", "test", "broken", "", "../test"}) cache.Preload(name);
  // A call decodes exactly one sheet only when there is no worker, so only then can the calls be
  // counted.
  if (!threaded) {
    EXPECT_TRUE(cache.PrepareOne());
    EXPECT_TRUE(cache.PrepareOne()) << "the broken one, dropped";
    EXPECT_FALSE(cache.PrepareOne()) << "two sheets were asked for";
  }
  const auto plain = SpriteSheet::Load(display_.Renderer(), folder_ / "test.json");
  const SpriteSheet& sheet = cache.Get("test");
  ASSERT_EQ(sheet.Sprites().size(), plain->Sprites().size());
  EXPECT_EQ(sheet.Get("red").texture, &sheet.Image());
  EXPECT_EQ(sheet.Get("red").region.w, plain->Get("red").region.w);
  const SDL_Surface* a = sheet.Image().Pixels();
  const SDL_Surface* b = plain->Image().Pixels();
  // The comparison below runs over whole rows, padding included, so the byte counts must agree
  // first; the ASSERT ends the test before a read past the shorter buffer.
  ASSERT_EQ(a->h * a->pitch, b->h * b->pitch);
  EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->h * a->pitch)), 0);
  EXPECT_EQ(&cache.Get("test"), &sheet);

  const std::string expected =
      LoadErrorOf([&] { SpriteSheet::Load(display_.Renderer(), folder_ / "broken.json"); });
  // Equal text, not just an equal type, shows that a fault met while preloading is reported
  // exactly as by a plain load.
  EXPECT_EQ(LoadErrorOf([&] { cache.Get("broken"); }), expected);
  cache.Preload("broken");
  EXPECT_FALSE(cache.PrepareOne())
      << "a failed sheet is not read again while its file is unchanged";
  // Preload() let this name pass without a word, so the refusal has to come from Get().
  EXPECT_THROW(cache.Get("../test"), std::invalid_argument);
  render_test::WriteText(
      folder_ / "broken.json",
      R"({"image": "test.png", "frames": [{"name": "a", "rect": [0, 0, 4, 4]}]})");
  EXPECT_EQ(cache.Get("broken").Sprites().size(), 1u) << "a failed preload is not kept";
}

// PrepareAll() leaves nothing waiting, workers still decoding included: the sheets no longer need
// their files, and a broken one is remembered for the Get() that needs it.
TEST_P(SpriteSheetPreloadTest, PrepareAllMakesEveryPreloadReady) {
  SpriteSheetCache cache(display_.Renderer(), folder_);
  cache.SetThreaded(GetParam());
  render_test::WriteText(folder_ / "broken.json", "{");
  // The copy names the same test.png, so two sheets are prepared from one image file.
  std::filesystem::copy_file(folder_ / "test.json", folder_ / "copy.json");
  for (const char* name : {"test", "broken", "copy"}) cache.Preload(name);
  cache.PrepareAll();
  EXPECT_FALSE(cache.PrepareOne()) << "nothing is left waiting";
  // The plain load on the other side of the comparison reads broken.json itself, so that file has
  // to stay on disk.
  EXPECT_EQ(LoadErrorOf([&] { cache.Get("broken"); }),
            LoadErrorOf([&] { SpriteSheet::Load(display_.Renderer(), folder_ / "broken.json"); }));
  // With the JSON and image files gone, the Get() calls below can succeed only from what
  // PrepareAll() has already brought into memory.
  for (const char* file : {"test.json", "copy.json", "test.png"})
    std::filesystem::remove(folder_ / file);
  for (const char* name : {"test", "copy"}) EXPECT_EQ(cache.Get(name).Sprites().size(), 3u) << name;
}

// Bool() runs each preload test once with false and once with true; the lambda turns the value
// into a readable suffix for the test's name.
INSTANTIATE_TEST_SUITE_P(Threads, SpriteSheetPreloadTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Worker" : "MainThread"; });

// A sheet that failed is not read (nor its image decoded) again while its files stay as they
// were: the same bytes put back under the same size and time still fail; a newer file loads.
TEST_F(SpriteSheetTest, AFailedSheetIsReadAgainOnlyOnceItsFilesChange) {
  SpriteSheetCache cache(display_.Renderer(), folder_);
  // Binary mode keeps the image's bytes unchanged on platforms that translate line endings in text
  // files.
  std::ifstream in(folder_ / "test.png", std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), {}};
  std::string damaged = good;
  // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte CRC of the chunk before it, so
  // the byte 20 from the end falls in that chunk's data. XOR with a non-zero value is certain to
  // change it.
  damaged[damaged.size() - 20] ^= 0x55;  // inside the pixel data: the same size, no longer a PNG
  render_test::WriteText(folder_ / "flaky.png", damaged);
  render_test::WriteText(
      folder_ / "flaky.json",
      R"({"image": "flaky.png", "frames": [{"name": "a", "rect": [0, 0, 4, 4]}]})");
  EXPECT_THROW(cache.Get("flaky"), engine::SheetLoadError);
  // The time is noted before the good bytes go in, because that write would move it on.
  const auto written = std::filesystem::last_write_time(folder_ / "flaky.png");
  render_test::WriteText(folder_ / "flaky.png", good);
  std::filesystem::last_write_time(folder_ / "flaky.png", written);
  // The file now holds a valid PNG, so reading it again would succeed; the throw shows that the
  // remembered failure was used.
  EXPECT_THROW(cache.Get("flaky"), engine::SheetLoadError) << "read again";
  // A whole second shows even on file systems with coarse timestamps. The JSON is left untouched,
  // so a newer image alone is enough to lift the failure.
  std::filesystem::last_write_time(folder_ / "flaky.png", written + std::chrono::seconds(1));
  EXPECT_EQ(cache.Get("flaky").Sprites().size(), 1u) << "the newer image loads";
}

}  // namespace

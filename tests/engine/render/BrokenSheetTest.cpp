// Sheets that cannot be drawn (a frame outside its image, an empty, cut or oversized PNG): a load
// error of the scene that names them, and one report however often a clone draws them.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace {

constexpr const char* kFrames =
    R"("frames": [{"name": "run_0", "rect": [0, 0, 16, 16]}, {"name": "run_1", "rect": [0, 0, 8, 8]}])";

class BrokenSheetTest : public testing_support::WorldTest {
 protected:
  BrokenSheetTest() {
    engine::RegisterRenderTypes(engine::Registry::Get());
    UseTempAssets();
    std::filesystem::create_directories(assets / "sprites");
    render_test::WriteWhitePng(assets / "sprites" / "good.png", 16);
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 36;
    render().Open(options);
  }

  engine::RenderSystem& render() { return world->Service<engine::RenderSystem>(); }

  // sprites/broken.json over `image` (a file name in sprites/), with `frames`.
  void WriteBroken(const std::string& image, const std::string& frames = kFrames) {
    WriteAsset("sprites/broken.json", "{\"image\": \"" + image + "\", " + frames + "}");
  }
  void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(assets / "sprites" / file, std::ios::binary) << bytes;
  }
  std::string GoodPng() {
    std::ifstream in(assets / "sprites" / "good.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// A PNG header claiming `width` x `height`, with no pixels after it.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
  return png + std::string("\x08\x06\0\0\0", 5);
}

TEST_F(BrokenSheetTest, ASceneNamingABrokenSheetFailsToLoadNamingTheSheetFrameAndFile) {
  struct Case {
    const char* name;
    std::optional<std::string> png;  // bytes of sprites/broken.png; none: the sheet uses good.png
    std::string frames;
    std::string words;
  } cases[] = {
      {"rect outside",
       {},
       R"("frames": [{"name": "run_0", "rect": [8, 0, 16, 16]}])",
       "frames[0] 'run_0' \"rect\" [8, 0, 16, 16] is empty or outside the 16x16 image"},
      {"empty rect",
       {},
       R"("frames": [{"name": "run_0", "rect": [0, 0, 0, 16]}])",
       "frames[0] 'run_0' \"rect\" [0, 0, 0, 16] is empty"},
      {"0-byte PNG", "", kFrames, "broken.png': not a PNG image (0 bytes"},
      {"cut PNG", GoodPng().substr(0, 60), kFrames, "cannot read image '"},
      {"huge header", PngHeader(50000, 50000), kFrames, "it is 50000x50000 pixels"},
      {"too many pixels", PngHeader(8192, 8192), kFrames, "it is 8192x8192 pixels"},
  };
  for (const Case& c : cases) {
    if (c.png) WriteBytes("broken.png", *c.png);
    WriteBroken(c.png ? "broken.png" : "good.png", c.frames);
    WriteAsset("scenes/Street.json", R"({"objects": [
      {"name": "Runner", "components": [{"type": "SpriteRenderer", "sprite": "broken/run_0"}]}]})");
    try {
      world->scenes().LoadSceneNow("Street");
      ADD_FAILURE() << c.name << ": the scene loaded";
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      for (const std::string& part :
           {std::string("Street.json:2: object 'Runner', component 'SpriteRenderer', field "
                        "'sprite'"),
            (assets / "sprites" / "broken.json").string(), c.words})
        EXPECT_NE(what.find(part), std::string::npos) << c.name << ": " << what;
    }
  }
}

// An animator changes the sprite name at every frame of its clip: the broken sheet is still read
// once and reported once, and an unknown frame of a good sheet once per name.
TEST_F(BrokenSheetTest, AClonesBrokenSheetIsReportedOnceHoweverOftenItIsDrawn) {
  WriteBytes("broken.png", "");
  WriteBroken("broken.png");
  WriteAsset("sprites/fine.json", "{\"image\": \"good.png\", " + std::string(kFrames) + "}");
  WriteAsset("scenes/Street.json", R"({"objects": [
    {"name": "Runner", "components": [{"type": "SpriteRenderer"}]}]})");
  world->scenes().LoadSceneNow("Street");
  render().SetDrawOnDemand(true);  // names are still resolved every frame, drawn or not
  engine::SpriteRenderer* runner =
      world->FindByPath("Runner")->GetComponent<engine::SpriteRenderer>().get();
  const char* names[] = {"broken/run_0", "broken/run_1", "fine/nope", "fine/run_0"};
  for (int i = 0; i < 40; ++i) {
    runner->sprite = names[i % 4];
    Step();
  }
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 2);
  int aboutBroken = 0;
  for (const auto& e : log.entries())
    aboutBroken += e.text.find("broken.png': not a PNG image") != std::string::npos;
  EXPECT_EQ(aboutBroken, 1);
}

}  // namespace

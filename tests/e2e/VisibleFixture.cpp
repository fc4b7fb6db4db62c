/*
 * Writes a three-colour sprite sheet into a scratch asset folder and opens a small headless
 * screen, so a test can load a scene from JSON text and check the pixels of the next frame. The
 * constructor does the set-up before each test body; after that, loading, stepping and log
 * searches all work on the world and log that the test owns.
 */
#include "VisibleFixture.h"

#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/RenderTypes.h"

namespace visible_test {

VisibleTest::VisibleTest() {
  engine::RegisterRenderTypes(engine::Registry::Get());
  UseTempAssets();
  // blocks.png: three 4x4 frames, red, green, blue, at 4 pixels per unit.
  engine::Image image;
  image.width = 12;
  image.height = 4;
  image.pixels.resize(12 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      const engine::Rgba8 c = x < 4 ? kRed : x < 8 ? kGreen : kBlue;
      // Four bytes a pixel, row by row: x 5, y 1 starts at byte (12 + 5) * 4 = 68.
      std::uint8_t* p = &image.pixels[(y * 12 + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  std::filesystem::create_directories(assets / "sprites");
  image.SavePng(assets / "sprites" / "blocks.png");
  WriteAsset("sprites/blocks.json", R"({"image": "blocks.png", "pixelsPerUnit": 4,
    "frames": [{"name": "red", "rect": [0, 0, 4, 4]}, {"name": "green", "rect": [4, 0, 4, 4]},
               {"name": "blue", "rect": [8, 0, 4, 4]}]})");
  engine::DisplayOptions options;
  options.headless = true;
  options.width = kWidth;
  options.height = kHeight;
  render().Open(options);
}

void VisibleTest::LoadScene(const std::string& name, const std::string& json) {
  WriteAsset("scenes/" + name + ".json", json);
  world->scenes().LoadSceneNow(name);
}

engine::Image VisibleTest::DrawFrame() {
  engine::Image frame;
  // This only queues the request; Step draws the frame and runs the callback, which writes to a
  // local and so must finish before the return.
  render().CaptureEndOfFrame([&frame](const engine::Image& image) { frame = image; });
  Step();
  return frame;
}

bool VisibleTest::Logged(engine::LogLevel level, std::string_view part) const {
  for (const auto& e : log.entries())
    if (e.level == level && e.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace visible_test

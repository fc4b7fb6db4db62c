/*
 * Builds the world that interface tests start from: it registers the component types, draws a
 * small sprite sheet to disk and opens a headless display. The helpers then load scenes given as
 * JSON text, queue pointer events and read back drawn pixels. Queued input belongs to the world's
 * input service, so a test pushes its events first and then steps or draws a frame.
 */
#include "UiFixture.h"

#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace ui_test {

std::filesystem::path OutputFolder() {
  std::filesystem::path folder = std::filesystem::path(ZANDREL_BINARY_DIR) / "render-output";
  std::filesystem::create_directories(folder);
  return folder;
}

// The limit is inclusive and applies to each channel, alpha too: with a tolerance of 6, 249
// matches 255 and 248 does not.
bool Near(engine::Rgba8 a, engine::Rgba8 b, int tolerance) {
  auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

UiTest::UiTest() {
  engine::RegisterRenderTypes(engine::Registry::Get());
  engine::RegisterUiTypes(engine::Registry::Get());
  UseTempAssets();
  engine::Image image;
  image.width = 14;
  image.height = 12;
  image.pixels.resize(14 * 12 * 4);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 14; ++x) {
      // Columns 12 and 13 hold the white square in rows 0 and 1 and stay transparent below it. The
      // first twelve columns are the framed sprite, blue where x and y are both 4 to 7.
      const bool white = x >= 12 && y < 2;
      const bool border = x < 4 || x >= 8 || y < 4 || y >= 8;
      const engine::Rgba8 c = white     ? engine::Rgba8{255, 255, 255, 255}
                              : x >= 12 ? engine::Rgba8{}
                              : border  ? kRed
                                        : kBlue;
      // Rows are packed without padding at four bytes a pixel, so pixel (12, 1) starts at byte (14
      // + 12) * 4 = 104.
      std::uint8_t* p = &image.pixels[(y * 14 + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  std::filesystem::create_directories(assets / "sprites");
  image.SavePng(assets / "sprites" / "ui_test.png");
  WriteAsset("sprites/ui_test.json", R"({"image": "ui_test.png", "pixelsPerUnit": 12,
    "frames": [{"name": "framed", "rect": [0, 0, 12, 12], "border": [4, 4, 4, 4]},
               {"name": "white", "rect": [12, 0, 2, 2]}]})");
  engine::DisplayOptions options;
  options.headless = true;
  options.width = kWidth;
  options.height = kHeight;
  render().Open(options);
}

void UiTest::LoadScene(const std::string& json, const std::string& name) {
  WriteAsset("scenes/" + name + ".json", json);
  world->scenes().LoadSceneNow(name);
}

engine::GameObject& UiTest::Object(const std::string& path) {
  engine::Ref<engine::GameObject> found = world->FindByPath(path);
  // Throwing ends the test here, before a null reference could be used.
  if (!found) throw std::runtime_error("no active object at '" + path + "'");
  return *found;
}

engine::Image UiTest::DrawFrame() {
  engine::Image frame;
  // The callback writes to a local by reference, so the step that triggers it has to happen before
  // this method returns.
  render().CaptureEndOfFrame([&frame](const engine::Image& image) { frame = image; });
  Step();
  return frame;
}

void UiTest::Pointer(engine::InputEvent::Kind kind, engine::Vector2 at, int id) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = at;
  e.pointerId = id;
  engine::Input::Of(*world).Push(e);
}

void UiTest::PointerAt(engine::InputEvent::Kind kind, const std::string& path, int id) {
  engine::InputEvent e;
  e.kind = kind;
  e.targetPath = path;
  e.pointerId = id;
  engine::Input::Of(*world).Push(e);
}

bool UiTest::Logged(engine::LogLevel level, std::string_view part) const {
  for (const auto& e : log.entries())
    if (e.level == level && e.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace ui_test

// What the render system puts on the screen: sprites placed by their transforms, sorted by layer,
// order and creation, filtered by the camera's layers, and captures of drawn frames only.
#include <vector>

#include "VisibleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/data/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace visible_test {
namespace {

using VisibleSpriteTest = VisibleTest;

// 4.5 units of half height on 180 pixels: 20 pixels per unit, the origin at (160, 90).
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#000000", "cullingMask": ["Default"]}]},
  {"name": "Red", "position": [-3, 0, 0], "scale": [2, 2, 1], "components": [
    {"type": "SpriteRenderer", "sprite": "blocks/red"}]},
  {"name": "Turned", "position": [2, 2, 0], "rotation": 45, "components": [
    {"type": "SpriteRenderer", "sprite": "blocks/green"}]},
  {"name": "Wide", "position": [5, -3, 0], "scale": [3, 1, 1], "components": [
    {"type": "SpriteRenderer", "sprite": "blocks/blue", "flipX": true}]},
  {"name": "Enemy", "layer": "Enemy", "position": [0, -3, 0], "components": [
    {"type": "SpriteRenderer", "sprite": "blocks/red"}]},
  {"name": "Faded", "position": [-6, 3, 0], "components": [
    {"type": "SpriteRenderer", "sprite": "blocks/red", "color": [1, 1, 1, 0]}]}
]})";

// With y up in the world and down on the screen, a point lands at column 160 + 20x and row 90 -
// 20y. The red block at (-3, 0), 2 units wide, is therefore centred on (100, 90) and spans columns
// 80 to 120.
TEST_F(VisibleSpriteTest, SpritesLandWhereTheirTransformsPutThem) {
  LoadScene("Blocks", kScene);
  const engine::Image frame = DrawFrame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  EXPECT_EQ(render().ScreenSize(), (engine::ScreenSize{kWidth, kHeight}));
  frame.SavePng(testing_support::TempDir("visible") / "blocks.png");

  // The turned block is centred on (200, 50). Unturned it would end at column 210; turned by 45
  // degrees its corner reaches about 214, so 212 is green. The point (209, 41) is 9 pixels off
  // both ways, and 9 + 9 exceeds the 14.1 of the half diagonal, so it is bare. The wide block
  // spans columns 230 to 290.
  struct Probe {
    int x, y;
    engine::Rgba8 expected;
    const char* what;
  } probes[] = {
      {2, 2, kBackground, "background colour of the main camera"},
      {100, 90, kRed, "middle of the scaled red block"},
      {82, 72, kRed, "inside its top-left corner (2x2 units)"},
      {76, 90, kBackground, "left of the scaled red block"},
      {212, 50, kGreen, "a corner of the turned block, past its unturned edge"},
      {209, 41, kBackground, "the unturned block's corner, cut off by the turn"},
      {285, 150, kBlue, "right end of the wide block"},
      {225, 150, kBackground, "past the wide block's left end"},
      {160, 150, kBackground, "an object on a layer the camera does not draw"},
      {40, 30, kBackground, "a sprite tinted to alpha 0"},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(frame.At(p.x, p.y), p.expected)) << p.what << " at " << p.x << "," << p.y;
  // A missing sprite would also leave background pixels, so the bare probes count only if no name
  // failed to load.
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

// The layer outweighs the order: C comes first despite its order 10, and A last despite its 0. F's
// unknown layer sorts as Default, which puts its 0 between D's -2 and the 5 of B and E; those two
// tie and keep the order they were created in.
TEST_F(VisibleSpriteTest, DrawOrderIsSortingLayerThenOrderThenCreation) {
  auto& camera = world->CreateGameObject("Camera").AddComponent<engine::Camera>();
  struct Entry {
    const char* name;
    const char* layer;
    int order;
  } entries[] = {{"A", "Foreground", 0}, {"B", "Default", 5}, {"C", "Background", 10},
                 {"D", "Default", -2},   {"E", "Default", 5}, {"F", "NoSuchLayer", 0}};
  for (const Entry& e : entries) {
    auto& r = world->CreateGameObject(e.name).AddComponent<engine::SpriteRenderer>();
    r.sprite = "blocks/red";
    r.sortingLayerName = e.layer;
    r.sortingOrder = e.order;
  }
  std::vector<engine::SpriteRenderer*> list;
  // The list is collected directly, without stepping a frame, so the order is checked apart from
  // any drawing.
  render().CollectDrawList(camera, list);
  std::string order;
  for (auto* r : list) order += r->name();
  EXPECT_EQ(order, "CDFBEA");
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "unknown sorting layer 'NoSuchLayer'"));
}

// Both blocks cover the centre of the screen and share a sorting layer. Red is created first, so
// creation order alone would leave blue on top; only the sorting order can bring red forward.
TEST_F(VisibleSpriteTest, TheSpriteSortedLastIsOnTop) {
  world->CreateGameObject("Camera").AddComponent<engine::Camera>().backgroundColor =
      engine::Color::black();
  auto& red = world->CreateGameObject("Red").AddComponent<engine::SpriteRenderer>();
  red.sprite = "blocks/red";
  red.sortingOrder = 1;
  auto& blue = world->CreateGameObject("Blue").AddComponent<engine::SpriteRenderer>();
  blue.sprite = "blocks/blue";
  EXPECT_TRUE(Near(DrawFrame().At(kWidth / 2, kHeight / 2), kRed));
  // Changed between two frames, the order has to take effect on the next one: the sort can't be
  // kept from the first draw.
  red.sortingOrder = -1;
  EXPECT_TRUE(Near(DrawFrame().At(kWidth / 2, kHeight / 2), kBlue));
}

// Each sprite is seen by one camera only, so the camera drawn last decides the colour at the
// centre.
TEST_F(VisibleSpriteTest, CamerasDrawTheirLayersFromTheLowestDepthUp) {
  auto& top = world->CreateGameObject("Interface Camera").AddComponent<engine::Camera>();
  top.depth = 1;
  // A culling mask holds one bit per object layer, so the layer's index is shifted into place.
  top.cullingMask = {1u << engine::LayerMask::NameToLayer("UI")};
  auto& bottom = world->CreateGameObject("Main Camera").AddComponent<engine::Camera>();
  bottom.cullingMask = {1u << engine::LayerMask::NameToLayer("Default")};
  bottom.gameObject().SetTag("MainCamera");
  bottom.backgroundColor = engine::Color::black();

  auto& button = world->CreateGameObject("Button").AddComponent<engine::SpriteRenderer>();
  button.gameObject().SetLayer(engine::LayerMask::NameToLayer("UI"));
  button.sprite = "blocks/red";
  auto& street = world->CreateGameObject("Street").AddComponent<engine::SpriteRenderer>();
  street.sprite = "blocks/blue";
  // This is the sorting layer, not the object's layer: the street stays on the object layer that
  // the main camera draws. Its high sorting place would win within one camera, but must not lift
  // it over a camera of greater depth.
  street.sortingLayerName = "UI";
  street.sortingOrder = 1000;
  EXPECT_TRUE(Near(DrawFrame().At(kWidth / 2, kHeight / 2), kRed));
  // Now the interface camera draws first and the main camera's street covers its button.
  top.depth = -1;
  EXPECT_TRUE(Near(DrawFrame().At(kWidth / 2, kHeight / 2), kBlue));
}

TEST_F(VisibleSpriteTest, AnUnknownSpriteIsReportedOnceAndDrawsNothing) {
  world->CreateGameObject("Camera").AddComponent<engine::Camera>().backgroundColor =
      engine::Color::black();
  auto& parent = world->CreateGameObject("Street");
  // The parent is there for the message, which has to give the object's whole path, Street/Lamp,
  // and not just its name.
  auto& r =
      world->CreateGameObject("Lamp", &parent.transform()).AddComponent<engine::SpriteRenderer>();
  r.sprite = "blocks/lamp";
  engine::Image frame;
  // Three frames with the same bad name must log one error between them, not one each.
  for (int i = 0; i < 3; ++i) frame = DrawFrame();
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 1);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Street/Lamp"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "lamp"));
  EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight / 2), kBackground));
  // Named again, it is looked up again.
  r.sprite = "blocks/green";
  EXPECT_TRUE(Near(DrawFrame().At(kWidth / 2, kHeight / 2), kGreen));
}

// A capture asked for while drawing is off stays queued instead of being dropped or handed an
// undrawn frame. It then runs once, on the first frame drawn.
TEST_F(VisibleSpriteTest, CapturesWaitForAFrameThatDraws) {
  world->CreateGameObject("Camera").AddComponent<engine::Camera>().backgroundColor =
      engine::Color::black();
  int captured = 0;
  render().SetDrawEnabled(false);
  render().CaptureEndOfFrame([&](const engine::Image& image) {
    ++captured;
    EXPECT_EQ(image.width, kWidth);
  });
  Step(2);
  EXPECT_EQ(captured, 0);
  render().SetDrawEnabled(true);
  Step();
  EXPECT_EQ(captured, 1);
  // One more drawn frame shows that a request is used up by its first capture.
  Step();
  EXPECT_EQ(captured, 1);
}

TEST_F(VisibleSpriteTest, OnDemandOnlyCapturedFramesDrawButNamesAreCheckedEveryFrame) {
  world->CreateGameObject("Camera").AddComponent<engine::Camera>().backgroundColor =
      engine::Color::black();
  auto& r = world->CreateGameObject("Sign").AddComponent<engine::SpriteRenderer>();
  r.sprite = "blocks/red";
  // At 100 units a side the block covers the whole screen, so the corner pixel tells which frame
  // is showing.
  r.transform().SetLocalScale({100, 100, 1});
  render().SetDrawOnDemand(true);
  // DrawFrame asks for a capture, which is what makes this frame draw in on-demand mode.
  EXPECT_TRUE(Near(DrawFrame().At(0, 0), kRed));

  r.sprite = "blocks/nope";
  // A plain step has no capture and draws nothing, yet the bad name must still be reported.
  Step();
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "nope"));
  engine::ScreenCapture screen;
  // The screen is read back directly, because asking for a capture would draw a new frame and wipe
  // out the red being checked.
  EXPECT_TRUE(Near(screen.Read(render().GetDisplay()->Renderer()).At(0, 0), kRed))
      << "an undrawn frame keeps the last one";
  EXPECT_TRUE(Near(DrawFrame().At(0, 0), kBackground)) << "a capture draws its frame";
}

// The exception must stop at the render system: its text goes to the log, Step returns normally,
// and the next capture still gets a full-width image.
TEST_F(VisibleSpriteTest, AFailingCaptureIsLoggedAndDrawingGoesOn) {
  world->CreateGameObject("Camera").AddComponent<engine::Camera>();
  render().CaptureEndOfFrame(
      [](const engine::Image&) { throw std::runtime_error("disk full writing shot.png"); });
  Step();
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "disk full writing shot.png"));
  EXPECT_EQ(DrawFrame().width, kWidth);
}

}  // namespace
}  // namespace visible_test

namespace visible_test {
namespace {

TEST_F(VisibleSpriteTest, TheHitFlashMaterialBrightensASpriteWithinItsShape) {
  // The material is written before the scene loads, since the scene refers to it by its file name,
  // Flash.
  WriteAsset("resources/Flash.json",
             R"({"type": "Material", "look": "Flash", "flashColor": [1, 1, 1, 1]})");
  LoadScene("Flash", R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#000000"}]},
    {"name": "Plain", "position": [-3, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "blocks/red"}]},
    {"name": "Hit", "position": [3, 0, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "blocks/red", "material": "Flash"}]}
  ]})");
  const engine::Image frame = DrawFrame();
  EXPECT_TRUE(Near(frame.At(100, 90), kRed));  // the normal look
  const engine::Rgba8 hit = frame.At(220, 90);
  // Red is already at its maximum and must stay there when white is added; wrapping round would
  // darken it.
  EXPECT_EQ(hit.r, 255);
  EXPECT_GT(hit.g, 200);  // red plus white: towards white
  EXPECT_GT(hit.b, 200);
  // The hit block spans columns 210 to 230, so column 250 would light up if the flash spilled past
  // the sprite.
  EXPECT_TRUE(Near(frame.At(250, 90), kBackground));  // outside the sprite nothing is added
}

}  // namespace
}  // namespace visible_test

namespace visible_test {
namespace {

// F3's debug lines show the colliders: solid ones in green, trigger zones in yellow.
TEST_F(VisibleSpriteTest, DebugLinesShowCollidersAndTriggerZones) {
  LoadScene(
      "Empty",
      R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#000000"}]}]})");
  // Makes a collider with no sprite, so whatever appears at its place can come only from the debug
  // lines.
  auto box = [this](const char* name, engine::Vector3 at, bool trigger) {
    engine::GameObject& o = world->CreateGameObject(name);
    o.transform().SetPosition(at);
    auto& c = o.AddComponent<engine::BoxCollider2D>();
    c.SetSize({2, 2});
    c.SetIsTrigger(trigger);
  };
  // The boxes are 2 units wide, so the solid one spans x -4 to -2 (columns 80 to 120) and the zone
  // x 2 to 4 (columns 200 to 240). The probes sit on the two facing edges.
  box("Solid", {-3, 0, 0}, false);
  box("Zone", {3, 0, 0}, true);
  const engine::Image off = DrawFrame();
  EXPECT_TRUE(Near(off.At(120, 90), kBackground));  // the solid box's right edge, debug lines off
  render().Debug().SetEnabled(true);
  const engine::Image on = DrawFrame();
  const engine::Rgba8 solid = on.At(120, 90), zone = on.At(200, 90);  // edges at x = -2 and 2
  EXPECT_GT(solid.g, 150);
  // Low blue tells the green line from a white or cyan one.
  EXPECT_LT(solid.b, 150);
  EXPECT_GT(zone.r, 150);
  EXPECT_GT(zone.g, 150);
  EXPECT_TRUE(Near(on.At(160, 90), kBackground));  // nothing between them
}

}  // namespace
}  // namespace visible_test

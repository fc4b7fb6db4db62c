// Fitting to the screen: the camera size by the reference resolution and the rule, the canvas
// weight written only on a change, viewport anchors, and a point carried between two cameras.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "game/world/AnchorTransform.h"
#include "game/world/CanvasScalerController.h"
#include "game/world/MainCameraScaler.h"
#include "game/world/TranslateCameraPosition.h"
#include "support/Harness.h"

namespace {

using engine::Vector3;
using game::ScaleType;

// Each test opens its own screen before making any object, because the projection results depend
// on the aspect the display reports.
class ScreenFittingTest : public testing_support::WorldTest {
 protected:
  // Replaces the whole world and opens a headless display of the given pixel size in the new one.
  // Objects made earlier die with the old world, so call this first and take references
  // afterwards.
  void Screen(int width, int height) {
    world = std::make_unique<engine::World>();
    engine::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    world->Service<engine::RenderSystem>().Open(options);
  }
  // The world owns the returned camera, so the reference is good only until the next Screen call.
  // The size is half the visible height in world units; the width follows from the screen's
  // aspect.
  engine::Camera& MakeCamera(const char* name, Vector3 at, float size) {
    auto& o = world->CreateGameObject(name);
    o.transform().SetPosition(at);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.orthographicSize = size;
    return camera;
  }
};

// Fitting by width multiplies the scaler's base size of 5 by reference aspect over screen aspect:
// 750/1334 is 0.5622, so a 0.5 screen gives 5 * 0.5622 / 0.5 = 5.6222. By height the 5 stays, and
// Middle averages the two: (5 + 1.5813) / 2 = 3.2906. The aspect-dependent rule switches to width
// only below 0.5, so 667x1334, exactly 0.5, still counts as height.
TEST_F(ScreenFittingTest, TheCameraSizeFollowsTheRuleAndTheAspects) {
  const struct {
    const char* name;
    int screenW, screenH;
    int targetW, targetH;
    ScaleType type;
    bool enabled;
    float size;
  } cases[] = {
      {"reference aspect", 750, 1334, 750, 1334, ScaleType::Width, true, 5},
      {"aspect 0.5 by width", 667, 1334, 750, 1334, ScaleType::Width, true, 5.6222f},
      {"aspect 0.5 counts as height", 667, 1334, 750, 1334, ScaleType::AspectRatioDepending, true,
       5},
      {"narrower than 0.5 by width", 600, 1334, 750, 1334, ScaleType::AspectRatioDepending, true,
       6.2500f},
      {"16:9 by width", 1280, 720, 750, 1334, ScaleType::Width, true, 1.5813f},
      {"16:9 by height", 1280, 720, 750, 1334, ScaleType::Height, true, 5},
      {"16:9 halfway", 1280, 720, 750, 1334, ScaleType::Middle, true, 3.2906f},
      {"game reference, 19.5:9 by height", 1560, 720, 1334, 750, ScaleType::Height, true, 5},
      {"game reference, 19.5:9 by width", 1560, 720, 1334, 750, ScaleType::Width, true, 4.1046f},
      {"game reference, 4:3 by width", 1024, 768, 1334, 750, ScaleType::Width, true, 6.6700f},
      {"disabled: the scene's size stays", 1280, 720, 750, 1334, ScaleType::Width, false, 4.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen(c.screenW, c.screenH);
    // 4.5 equals no fitted result in the table, so a camera left untouched can't pass for a fitted
    // one.
    engine::Camera& camera = MakeCamera("Main Camera", {0, 0, -10}, 4.5f);
    auto& scaler = camera.gameObject().AddComponent<game::MainCameraScaler>();
    scaler.myCamera = &camera;
    scaler.targetWidth = c.targetW;
    scaler.targetHeight = c.targetH;
    scaler.type = c.type;
    scaler.IsEnabled = c.enabled;
    EXPECT_EQ(game::MainCameraScaler::Instance.get(), &scaler);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 4.5f);  // fitted on the first frame, not before
    Step();
    EXPECT_NEAR(camera.orthographicSize, c.size, 1e-3);
    // Both aspects are published even in the disabled case, where the camera size is left alone.
    // The cast keeps 750 / 1334 from becoming 0 by integer division.
    EXPECT_FLOAT_EQ(scaler.normalAspect, static_cast<float>(c.targetW) / c.targetH);
    EXPECT_FLOAT_EQ(scaler.currentAspect, static_cast<float>(c.screenW) / c.screenH);
  }
}

// Both calls take effect at once, without another frame. The new base size 3 is what the width
// rule scales: 3 * 0.5622 / 1.7778 is about 0.949.
TEST_F(ScreenFittingTest, SettingTheSizeFitsAgainAndEachRuleAppliesOnRequest) {
  Screen(1280, 720);
  engine::Camera& camera = MakeCamera("Main Camera", {0, 0, -10}, 5);
  auto& scaler = camera.gameObject().AddComponent<game::MainCameraScaler>();
  scaler.myCamera = &camera;
  scaler.IsEnabled = true;
  scaler.type = ScaleType::Height;
  Step();
  scaler.SetOrthographicSize(3);
  EXPECT_FLOAT_EQ(camera.orthographicSize, 3);
  scaler.ScaleWidth();  // whatever type says
  EXPECT_NEAR(camera.orthographicSize, 3 * (750.0f / 1334.0f) / (1280.0f / 720.0f), 1e-4);
  EXPECT_NEAR(scaler.CurrentOrthographicSize(), camera.orthographicSize, 1e-6);
}

// A weight of 0 fits the width and 1 the height. The controller compares with the weight it last
// chose, not with what the canvas holds, so a value written by other code survives until the rule
// gives a different weight.
TEST_F(ScreenFittingTest, TheCanvasWeightIsWrittenOnTheFirstFrameAndThenOnlyOnAChange) {
  Screen(1280, 720);
  auto& canvas = world->CreateGameObject("Canvas");
  auto& canvasScaler = canvas.AddComponent<engine::CanvasScaler>();
  // 0.7 is a weight none of the rules checked here gives, so the first frame's write shows.
  canvasScaler.matchWidthOrHeight = 0.7f;
  auto& controller = canvas.AddComponent<game::CanvasScalerController>();
  controller.canvasScaler = &canvasScaler;
  controller.type = ScaleType::AspectRatioDepending;
  Step();
  EXPECT_FLOAT_EQ(canvasScaler.matchWidthOrHeight, 1);  // landscape: fit the height
  canvasScaler.matchWidthOrHeight = 0.25f;              // someone else's value
  Step();
  EXPECT_FLOAT_EQ(canvasScaler.matchWidthOrHeight, 0.25f);  // same weight: not written again
  const struct {
    int w, h;
    float weight;
  } screens[] = {{667, 1334, 0}, {700, 1334, 1}, {600, 1334, 0}};  // 0.5 exactly fits the width
  // The world is kept across these resizes, since the remembered weight matters: it goes 1, 0, 1,
  // 0, so each screen forces a write. At 0.5 this rule picks the width, unlike the camera
  // scaler's; 700/1334 is about 0.525 and picks the height.
  for (const auto& s : screens) {
    SCOPED_TRACE(s.w);
    world->Service<engine::RenderSystem>().GetDisplay()->Resize(s.w, s.h);
    Step();
    EXPECT_FLOAT_EQ(canvasScaler.matchWidthOrHeight, s.weight);
  }
  // The screen is unchanged here, so a new type alone must be enough to change the weight from 0
  // to 0.5.
  controller.type = ScaleType::Middle;
  Step();
  EXPECT_FLOAT_EQ(canvasScaler.matchWidthOrHeight, 0.5f);
}

TEST_F(ScreenFittingTest, AnchorsPinTheChosenAxesToAViewportPoint) {
  const float half = 5.0f * 1280.0f / 720.0f;
  const struct {
    const char* name;
    engine::Vector2 point, offset;
    bool horizontal, vertical;
    Vector3 expected;
  } cases[] = {
      {"right edge, both axes", {1, 0.5f}, {-1, 0}, true, true, {half - 1, 0, 7}},
      {"bottom left, only y", {0, 0}, {0.5f, 0.5f}, false, true, {3, -4.5f, 7}},
      {"top, only x", {0.25f, 1}, {0, 0}, true, false, {-half / 2, 2, 7}},
      {"neither: stays", {0.5f, 1}, {4, 4}, false, false, {3, 2, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen(1280, 720);
    // The anchor is handed no camera, so the one it should measure against carries the MainCamera
    // tag.
    MakeCamera("Main Camera", {0, 0, -10}, 5).gameObject().SetTag("MainCamera");
    auto& o = world->CreateGameObject("Sun");
    o.transform().SetPosition({3, 2, 7});
    auto& anchor = o.AddComponent<game::AnchorTransform>();
    anchor.targetViewportPoint = c.point;
    anchor.offset = c.offset;
    anchor.setHorizontalPosition = c.horizontal;
    anchor.setVerticalPosition = c.vertical;
    Step();
    const Vector3 at = o.transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4);
    EXPECT_NEAR(at.y, c.expected.y, 1e-4);
    EXPECT_FLOAT_EQ(at.z, c.expected.z);
  }
}

// The player at (4, 2) sits at viewport (0.725, 0.7) of the game camera. The other camera shows
// 8.889 by 5 units around (100, 50), so the same spot is 100 + 0.225 * 8.889 = 102 and 50 + 0.2 *
// 5 = 51.
TEST_F(ScreenFittingTest, APointSeenByOneCameraIsPlacedWhereTheOtherShowsTheSameSpot) {
  Screen(1280, 720);
  engine::Camera& game = MakeCamera("Game Camera", {0, 0, -10}, 5);
  engine::Camera& ui = MakeCamera("Interface Camera", {100, 50, -10}, 2.5f);
  auto& player = world->CreateGameObject("Player");
  player.transform().SetPosition({4, 2, 0});
  auto& marker = world->CreateGameObject("Marker");
  auto& translate = marker.AddComponent<game::TranslateCameraPosition>();
  translate.fromTransformReference = &player;
  translate.fromCamera = &game;
  translate.toCamera = &ui;
  auto& lost = world->CreateGameObject("Lost");
  lost.transform().SetPosition({1, 1, 1});
  lost.AddComponent<game::TranslateCameraPosition>().fromCamera = &game;  // the rest missing
  auto& unseen = world->CreateGameObject("Unseen");
  unseen.transform().SetPosition({1, 1, 1});
  auto& noTarget = unseen.AddComponent<game::TranslateCameraPosition>();
  noTarget.fromTransformReference = &player;
  noTarget.fromCamera = &game;  // no camera to place it for
  Step();
  const Vector3 at = marker.transform().position();
  EXPECT_NEAR(at.x, 102, 1e-3);  // half the world size around the other camera
  EXPECT_NEAR(at.y, 51, 1e-3);
  EXPECT_NEAR(at.z, 0, 1e-4);  // depth 10 in front of a camera at z = -10
  EXPECT_EQ(lost.transform().position(), Vector3(1, 1, 1));
  EXPECT_EQ(unseen.transform().position(), Vector3(1, 1, 1));
  // A component with a missing reference leaves its object in place without logging an error.
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

}  // namespace

// Viewport points of a camera on a degenerate wide screen span at most kMaxViewportAspect heights,
// centred, so what is placed from the viewport's edges stays bounded; on real screens they span
// the whole screen, exactly as before.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"

namespace {

class CameraViewportTest : public testing_support::WorldTest {};

TEST_F(CameraViewportTest, AWideScreenSpansAtMostSoManyHeightsCentred) {
  struct Case {
    int width, height;
    float spannedPixels;  // of the screen's width
  } cases[] = {
      {1280, 720, 1280}, {1560, 720, 1560}, {750, 1334, 750}, {8192, 1, 8}, {4000, 100, 800}};
  for (const Case& c : cases) {
    world = std::make_unique<engine::World>();  // a screen opens once per world
    engine::DisplayOptions options;
    options.headless = true;
    options.width = c.width;
    options.height = c.height;
    world->Service<engine::RenderSystem>().Open(options);
    auto& camera = world->CreateGameObject("Camera").AddComponent<engine::Camera>();
    camera.transform().SetPosition({3, 1, -10});
    const float ppu = c.height / (2 * camera.orthographicSize);
    const float left = camera.ViewportToWorldPoint({0, 0.5f, 0}).x;
    const float right = camera.ViewportToWorldPoint({1, 0.5f, 0}).x;
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR((right - left) * ppu, c.spannedPixels, 1e-2f * c.spannedPixels) << what;
    EXPECT_NEAR((right + left) / 2, 3, 1e-3f) << what << ": centred on the camera";
    const engine::Vector3 p{5, 2, 0};
    const engine::Vector3 back = camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-2f) << what;
    EXPECT_NEAR(back.y, p.y, 1e-2f) << what;
  }
}

}  // namespace

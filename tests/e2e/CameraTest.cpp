// Conversions between world, screen and viewport points of an orthographic camera.
#include "VisibleFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace visible_test {
namespace {

// Checks camera conversions and the choice of main camera on objects built in the fixture's world.
// Points are compared per component within 0.001, and a mismatch doesn't stop the test, so the
// label tells which camera case failed. Each test keeps its cameras and changes them step by step,
// so the order of its steps matters.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

using CameraTest = VisibleTest;

TEST_F(CameraTest, ConversionsMapTheViewsCornersAndRoundTrip) {
  struct Case {
    engine::Vector3 position;
    float size;
  } cases[] = {{{0, 0, -10}, 5}, {{12.5f, -3, -10}, 4.5f}, {{-7, 40, 2}, 0.75f}};
  auto& camera = world->CreateGameObject("Camera").AddComponent<engine::Camera>();
  for (const Case& c : cases) {
    camera.transform().SetPosition(c.position);
    camera.orthographicSize = c.size;
    const std::string what = "camera at " + std::to_string(c.position.x) + "," +
                             std::to_string(c.position.y) + " size " + std::to_string(c.size);
    // The size is half the view's height, so half the width is size times aspect; size 5 at the
    // origin spans y from -5 to 5. Multiplying by the float first avoids an integer division.
    const float halfW = c.size * kWidth / kHeight;
    const engine::Vector3 topLeft{c.position.x - halfW, c.position.y + c.size, 0};
    const engine::Vector3 bottomRight{c.position.x + halfW, c.position.y - c.size, 0};
    // Distance along z from the camera to the plane z = 0: 10 for a camera at z -10, but -2 for
    // the one at z 2, which has the plane behind it.
    const float depth = -c.position.z;

    ExpectNear(camera.WorldToScreenPoint({c.position.x, c.position.y, 0}),
               {kWidth / 2.0f, kHeight / 2.0f, depth}, what);
    // Screen y grows downwards from the top left, viewport y upwards from the bottom left, so this
    // corner is (0, 0) here and (0, 1) below.
    ExpectNear(camera.WorldToScreenPoint(topLeft), {0, 0, depth}, what);
    ExpectNear(camera.WorldToScreenPoint(bottomRight), {kWidth, kHeight, depth}, what);
    ExpectNear(camera.WorldToViewportPoint(topLeft), {0, 1, depth}, what);
    ExpectNear(camera.WorldToViewportPoint(bottomRight), {1, 0, depth}, what);
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, depth}), {c.position.x, c.position.y, 0},
               what);

    for (const engine::Vector3 p :
         {engine::Vector3{1, 2, 3}, engine::Vector3{-30, 0.25f, 0}, c.position}) {
      // Depth carries z through the trip: from a camera at z -10, z 3 becomes depth 13 and comes
      // back as 3.
      ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p,
                 what + " screen round trip");
      ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p,
                 what + " viewport round trip");
    }
  }
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  auto& first = world->CreateGameObject("First").AddComponent<engine::Camera>();
  auto& second = world->CreateGameObject("Second").AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main().get(), &first);

  second.gameObject().SetTag("MainCamera");
  EXPECT_EQ(engine::Camera::main().get(), &second);

  // A disabled camera doesn't count even when tagged.
  second.SetEnabled(false);
  EXPECT_EQ(engine::Camera::main().get(), &first);

  first.gameObject().SetActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);

  // Enabled again, the older camera comes first whatever the order of enabling.
  second.SetEnabled(true);
  // Without this the tag would decide and hide the order being tested.
  second.gameObject().SetTag("Untagged");
  first.gameObject().SetActive(true);
  EXPECT_EQ(engine::Camera::main().get(), &first);
}

}  // namespace
}  // namespace visible_test

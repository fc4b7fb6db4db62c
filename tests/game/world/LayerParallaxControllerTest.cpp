// Parallax layers follow a fraction of the camera's displacement from where both started, and
// leave their position alone while the camera stands still.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/world/CameraFollow.h"
#include "game/world/LayerParallaxController.h"
#include "support/Harness.h"

namespace {

using engine::Vector3;

class LayerParallaxControllerTest : public testing_support::WorldTest {
 protected:
  // A follower at (1, 2) that the test moves itself, and a started layer at (5, -1, 3).
  game::LayerParallaxController& Make(float value) {
    world = std::make_unique<engine::World>();
    rig = &world->CreateGameObject("Camera Rig");
    rig->transform().SetPosition({1, 2, 0});
    rig->SetActive(false);
    follow = &rig->AddComponent<game::CameraFollow>();
    world->CreateGameObject("Camera", &rig->transform()).AddComponent<engine::Camera>();
    rig->SetActive(true);
    follow->SetEnabled(false);
    layer = &world->CreateGameObject("Layer");
    layer->transform().SetPosition({5, -1, 3});
    auto& parallax = layer->AddComponent<game::LayerParallaxController>();
    parallax.parallaxValue = value;
    Step();
    return parallax;
  }
  void CameraBy(Vector3 d) {
    rig->transform().Translate(d);
    follow->OnCameraUpdate.Raise();
  }

  engine::GameObject* rig = nullptr;
  engine::GameObject* layer = nullptr;
  game::CameraFollow* follow = nullptr;
};

TEST_F(LayerParallaxControllerTest, MovesByTheFractionOfTheWholeDisplacementOnBothAxes) {
  const struct {
    float value;
    Vector3 first, second;  // two camera moves
    Vector3 expected;       // the layer after both
  } cases[] = {
      {0, {10, 0, 0}, {3, 0, 0}, {5, -1, 3}},     // fixed in the world
      {1, {10, 0, 0}, {3, -2, 0}, {18, -3, 3}},   // fixed to the camera
      {0.5f, {10, 0, 0}, {-4, 2, 0}, {8, 0, 3}},  // half of (6, 2)
      {0.25f, {-8, 0, 0}, {0, 4, 0}, {3, 0, 3}},  // a quarter of (-8, 4)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    game::LayerParallaxController& p = Make(c.value);
    EXPECT_EQ(p.originalPosition, Vector3(5, -1, 3));
    CameraBy(c.first);
    CameraBy(c.second);
    const Vector3 at = layer->transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4);
    EXPECT_NEAR(at.y, c.expected.y, 1e-4);
    EXPECT_NEAR(at.z, c.expected.z, 1e-4);
    EXPECT_EQ(p.lastMovedDirection, c.first + c.second);
  }
}

TEST_F(LayerParallaxControllerTest, LeavesItsPositionAloneWhileTheCameraStandsStill) {
  Make(0.5f);
  CameraBy({0, 0, 0});  // not moved since the start: nothing to do
  layer->transform().SetPosition({40, 40, 0});
  CameraBy({0, 0, 0});
  EXPECT_EQ(layer->transform().position(), Vector3(40, 40, 0));
  CameraBy({2, 0, 0});
  layer->transform().SetPosition({40, 40, 0});
  CameraBy({1e-6f, 0, 0});  // within the tolerance: still the last displacement
  EXPECT_EQ(layer->transform().position(), Vector3(40, 40, 0));
  CameraBy({0, 0, 0});
  EXPECT_EQ(layer->transform().position(), Vector3(40, 40, 0));
}

}  // namespace

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "game/world/CameraFollow.h"
#include "support/Harness.h"

namespace {

using engine::Vector3;
using game::CameraFollow;

class CameraFollowTest : public testing_support::WorldTest {
 protected:
  // A player at `playerAt` and a follower at the origin with its camera on a child.
  CameraFollow& Make(Vector3 playerAt, const game::CameraParameters& limits = {},
                     float smooth = 0.1f) {
    updates = 0;
    player = &world->CreateGameObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(playerAt);
    rig = &world->CreateGameObject("CameraRig");
    rig->SetActive(false);  // fields first, then the creation hook
    auto& follow = rig->AddComponent<CameraFollow>();
    follow.cameraParameters = limits;
    follow.followSmooth = smooth;
    follow.followOffset = {2, 1};
    world->CreateGameObject("Camera", &rig->transform()).AddComponent<engine::Camera>();
    rig->SetActive(true);
    follow.OnCameraUpdate.Add([this] { updates++; });
    return follow;
  }
  engine::GameObject* player = nullptr;
  engine::GameObject* rig = nullptr;
  int updates = 0;
};

TEST_F(CameraFollowTest, MeasuresTheVisibleEdgesOnceWhenCreated) {
  CameraFollow& f = Make({0, 0, 0});
  const float halfWidth =
      5.0f * 1280.0f / 720.0f;  // orthographic size 5 on the headless 16:9 screen
  EXPECT_NEAR(f.rightLimitOffset, halfWidth, 1e-3);
  EXPECT_NEAR(f.leftLimitOffset, -halfWidth, 1e-3);
  EXPECT_EQ(CameraFollow::Instance.get(), &f);
  EXPECT_EQ(f.MovedDirection(), Vector3(0, 0, 0));
  // A wider view later (screen fitting) does not move the published edges.
  f.MyCamera().orthographicSize = 8;
  Step(240);
  EXPECT_NEAR(f.rightLimitOffset, halfWidth, 1e-3);
  EXPECT_NEAR(f.leftLimitOffset, -halfWidth, 1e-3);
  EXPECT_NEAR(f.RightLimit(), f.CurrentPosition().x + halfWidth, 1e-3);
  EXPECT_NEAR(f.LeftLimit(), f.CurrentPosition().x - halfWidth, 1e-3);
}

TEST_F(CameraFollowTest, ComesToRestAtTheTargetPlusOffsetWithinTheLimits) {
  game::CameraParameters left;
  left.HasLeftLimit = true;
  left._leftLimit = -3;
  game::CameraParameters box = left;
  box.HastUpLimit = true;
  box._upLimit = 0.5f;
  const struct {
    const char* name;
    Vector3 player;
    game::CameraParameters limits;
    Vector3 rest;
  } cases[] = {
      {"no limits", {10, 4, 0}, {}, {12, 5, 0}},
      {"left limit", {-20, 0, 0}, left, {-3, 1, 0}},
      {"inside the limits", {0, -0.5f, 0}, box, {2, 0.5f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    CameraFollow& f = Make(c.player, c.limits);
    Step(240);
    EXPECT_NEAR(f.CurrentPosition().x, c.rest.x, 1e-3);
    EXPECT_NEAR(f.CurrentPosition().y, c.rest.y, 1e-3);
    EXPECT_NEAR(f.LeftLimit(), c.rest.x + f.leftLimitOffset, 1e-3);
    EXPECT_EQ(updates, 240);
  }
}

TEST_F(CameraFollowTest, CrossedLimitsGiveTheLowerOne) {
  // A limit pair set the wrong way round: the lower bound is tested first, so a target between
  // them rests at the left (bottom) limit, not at the right (top) one.
  game::CameraParameters crossed;
  crossed.HasLeftLimit = crossed.HasRightLimit = crossed.HastUpLimit = crossed.HastDownLimit = true;
  crossed._leftLimit = 5;
  crossed._rightLimit = 3;
  crossed._downLimit = 2;
  crossed._upLimit = 1;
  CameraFollow& f = Make({2, 0.5f, 0}, crossed);  // plus the offset (2, 1): (4, 1.5)
  Step(240);
  EXPECT_NEAR(f.CurrentPosition().x, 5, 1e-3);
  EXPECT_NEAR(f.CurrentPosition().y, 2, 1e-3);
}

TEST_F(CameraFollowTest, TheUpdateIsRaisedOnceTheCameraHasMoved) {
  CameraFollow& f = Make({10, 0, 0});
  std::vector<Vector3> seen;
  f.OnCameraUpdate.Add([&] { seen.push_back(f.CurrentPosition()); });
  for (int i = 0; i < 3; ++i) {
    Step();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(seen.back(), f.CurrentPosition());
  }
  EXPECT_GT(seen.front().x, 0);
}

TEST_F(CameraFollowTest, AShakeLastsShakeTimeOfGameTime) {
  for (const float shakeTime : {0.2f, 0.5f}) {
    SCOPED_TRACE(shakeTime);
    world = std::make_unique<engine::World>();
    CameraFollow& f = Make({0, 0, 0});
    engine::Transform& camera = f.MyCamera().transform();
    Step(240);  // at rest, then shake
    f.shakeTime = shakeTime;
    f.ShakeCamera();
    const int frames = static_cast<int>(std::lround(shakeTime * 60));
    auto& tweens = engine::Tweener::Of(*world);
    Step(frames - 1);
    EXPECT_TRUE(tweens.IsTweening(camera));
    Step(2);
    EXPECT_FALSE(tweens.IsTweening(camera));
    EXPECT_EQ(camera.localPosition(), Vector3(0, 0, 0));
  }
}

TEST_F(CameraFollowTest, UnderTimeScaleZeroTheStepRunsButTheCameraStays) {
  CameraFollow& f = Make({10, 0, 0});
  Step(5);
  const Vector3 before = f.CurrentPosition(), speed = f.currentFollowSpeed;
  engine::Time::SetTimeScale(0);
  Step(10);
  EXPECT_EQ(f.CurrentPosition(), before);
  EXPECT_EQ(f.currentFollowSpeed, speed);
  EXPECT_EQ(updates, 15);
}

TEST_F(CameraFollowTest, WithoutAPlayerNothingMovesAndNothingIsRaised) {
  CameraFollow& f = Make({10, 0, 0});
  player->SetTag("Untagged");
  Step(3);
  EXPECT_EQ(f.CurrentPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(updates, 0);
}

TEST(SmoothDamp, ApproachesWithoutPassingTheGoal) {
  Vector3 velocity, position{0, 0, 0};
  const Vector3 goal{5, -2, 0};
  float lastDistance = Vector3::Distance(position, goal);
  for (int i = 0; i < 120; ++i) {
    position = game::SmoothDamp(position, goal, velocity, 0.3f, 1.0f / 60.0f);
    const float d = Vector3::Distance(position, goal);
    EXPECT_LE(d, lastDistance + 1e-6f);
    EXPECT_LE(position.x, goal.x + 1e-6f);
    lastDistance = d;
  }
  EXPECT_LT(lastDistance, 0.01f);
  // A huge step (smoothing time clamped to 0.1 ms) lands on the goal without passing it.
  velocity = {};
  const Vector3 landed = game::SmoothDamp({0, 0, 0}, goal, velocity, 0.0f, 1.0f);
  EXPECT_NEAR(landed.x, goal.x, 1e-4);
  EXPECT_LE(landed.x, goal.x);
}

TEST(SmoothDamp, OneStepFollowsTheCriticallyDampedCurve) {
  // From rest, 10 units short of the goal, with k = (2 / T) · dt: the position closes
  // (1 + k) · 10 · e of the gap and the velocity becomes (2 / T) · k · 10 · e, where
  // e = 1 / (1 + k + 0.48 k² + 0.235 k³) stands for exp(−k).
  const struct {
    float smoothTime, dt, k;
  } cases[] = {{0.2f, 0.1f, 1}, {0.2f, 0.2f, 2}, {0.3f, 1.0f / 60, 1.0f / 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    const float e = 1 / (1 + c.k + 0.48f * c.k * c.k + 0.235f * c.k * c.k * c.k);
    Vector3 velocity;
    const Vector3 moved = game::SmoothDamp({0, 0, 0}, {10, 0, 0}, velocity, c.smoothTime, c.dt);
    EXPECT_NEAR(moved.x, 10 - (1 + c.k) * 10 * e, 1e-4f);
    EXPECT_NEAR(velocity.x, 2 / c.smoothTime * c.k * 10 * e, 1e-3f);
  }
}

TEST(SmoothDamp, AStepThatWouldPassTheGoalStopsOnItAndLosesItsSpeed) {
  // Carried at 100 units/s towards a goal 1 unit away, one frame would end half a unit past it.
  Vector3 velocity{100, 0, 0};
  const Vector3 goal{1, 0, 0};
  EXPECT_EQ(game::SmoothDamp({0, 0, 0}, goal, velocity, 0.3f, 1.0f / 60), goal);
  EXPECT_EQ(velocity, Vector3(0, 0, 0));
}

}  // namespace

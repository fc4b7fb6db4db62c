/*
 * Shakes an object's local position frame by frame and measures how far it strays from a known
 * resting place. The fixture seeds the shared random generator and puts the target at rest before
 * each test, so the swings repeat from run to run. The tests then compare peak distances or whole
 * paths, and require the exact resting position once a shake ends or is killed.
 */
#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/Random.h"

namespace {

using engine::Vector3;

class ShakeTest : public tween_test::TweenTest {
 protected:
  ShakeTest() {
    engine::Random::InitState(42);
    transform().SetLocalPosition(kRest);
  }
  engine::Transform& transform() { return target.transform(); }
  float Displacement() { return Vector3::Distance(transform().localPosition(), kRest); }
  // The largest displacement in each quarter of a 1 s shake of strength 1, 20 swings a second.
  std::array<float, 4> QuarterPeaks(bool fadeOut) {
    tweener().Shake(transform(), 1, 1.0f, 20, 30, fadeOut);
    std::array<float, 4> peaks{};
    // The 60 frames cover the whole second, 15 to a quarter: frame 14 still counts for peaks[0],
    // frame 15 for peaks[1].
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      peaks[frame / 15] = std::max(peaks[frame / 15], Displacement());
    }
    return peaks;
  }
  // Positions of one shake, frame by frame.
  std::vector<Vector3> Path(std::uint64_t seed) {
    // Seed and position are both set anew, because a second call in the same test would otherwise
    // continue the random sequence. The 30 frames below last the full 0.5 s, so no shake is left
    // running for the next call.
    engine::Random::InitState(seed);
    transform().SetLocalPosition(kRest);
    tweener().Shake(transform(), 0.5f, Vector3{1, 2, 0.5f}, 12, 45, true);
    std::vector<Vector3> path;
    for (int i = 0; i < 30; ++i) {
      Step();
      path.push_back(transform().localPosition());
    }
    return path;
  }

  // 3.1 and -4.7 have no exact float form, so adding and subtracting offsets could leave a
  // rounding residue, which the exact comparisons would reveal.
  static constexpr Vector3 kRest{3.1f, -4.7f, 10};
};

TEST_F(ShakeTest, OverlappingShakesLeaveTheObjectExactlyAtRest) {
  tweener().Shake(transform(), 1, 0.5f, 20, 30, false);
  float largest = 0;
  for (int i = 0; i < 20; ++i) {
    Step();
    largest = std::max(largest, Displacement());
  }
  // Starts after frame 20 and ends after frame 80, while the first shake ends after frame 60; the
  // loop below runs just up to that end.
  tweener().Shake(transform(), 1, Vector3{1, 1, 0.3f}, 25, 90, true);  // outlasts the first
  for (int i = 0; i < 60; ++i) {
    Step();
    largest = std::max(largest, Displacement());
  }
  EXPECT_GT(largest, 0.5f);
  EXPECT_EQ(transform().localPosition(), kRest);
  EXPECT_FALSE(tweener().IsTweening(target));
}

TEST_F(ShakeTest, FadeOutShrinksTheSwingsWithinTheStrength) {
  const std::array<float, 4> peaks = QuarterPeaks(true);
  EXPECT_LE(peaks[0], 1.0f + 1e-5f);
  // Each quarter must peak at least a fifth lower than the one before, so a fade that merely drops
  // at the very end fails.
  for (int q = 1; q < 4; ++q) EXPECT_LT(peaks[q], peaks[q - 1] * 0.8f) << "quarter " << q;
  EXPECT_EQ(transform().localPosition(), kRest);
}

TEST_F(ShakeTest, WithoutFadeOutEverySwingHasTheFullStrength) {
  for (float peak : QuarterPeaks(false)) {
    EXPECT_GT(peak, 0.99f);
    EXPECT_LE(peak, 1.0f + 1e-5f);
  }
}

// Walks right by a tenth of a unit every frame, as game code would.
class Walker : public engine::Behaviour {
 public:
  void Update() override {
    transform().SetLocalPosition(transform().localPosition() + Vector3{0.1f, 0, 0});
  }
};

// A shake that put back a remembered position would undo the walk. Only its own offset may go,
// which leaves x to Walker and y and z exactly at rest.
TEST_F(ShakeTest, MovementByTheGameDuringAShakeIsKept) {
  target.AddComponent<Walker>();
  tweener().Shake(transform(), 0.5f, 1.0f, 20, 90, false);
  Step(60);  // the shake is over after 30 frames
  // Walker starts on the first frame, so it has moved 60 times.
  EXPECT_NEAR(transform().localPosition().x, kRest.x + 6.0f, 1e-4f);
  EXPECT_EQ(transform().localPosition().y, kRest.y);
  EXPECT_EQ(transform().localPosition().z, kRest.z);
}

TEST_F(ShakeTest, TheSeedReplaysTheShake) {
  const std::vector<Vector3> first = Path(7);
  EXPECT_EQ(Path(7), first);
  EXPECT_NE(Path(8), first);
}

TEST_F(ShakeTest, AKilledShakeTakesItsOffsetAwayAtOnce) {
  tweener().Shake(transform(), 1, 1.0f, 20, 30, false);
  Step(10);
  EXPECT_GT(Displacement(), 0.0f);
  // The count is the number of shakes ended. The position is compared without another Step, so the
  // offset must be gone when Kill returns.
  EXPECT_EQ(tweener().Kill(transform()), 1);
  EXPECT_EQ(transform().localPosition(), kRest);
}

TEST_F(ShakeTest, AShakeOfADestroyedObjectEndsQuietly) {
  tweener().Shake(transform(), 1, 1.0f, 20, 30, false);
  Step(10);
  world->Destroy(target);
  Step(60);
  // A new object shaken after the destruction must end at its own origin, showing that nothing of
  // the old shake carries over. Its 0.2 s take 12 of the 20 frames.
  engine::GameObject& next = world->CreateGameObject("Next");
  tweener().Shake(next.transform(), 0.2f, 1.0f);
  Step(20);
  EXPECT_EQ(next.transform().localPosition(), Vector3::zero());
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

}  // namespace

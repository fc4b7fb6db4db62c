/*
 * Checks the easing curves as plain functions of a progress value, with no world or tweener
 * involved. The ends are compared exactly, and progress outside 0 to 1 must give the same results
 * as the nearer end. Points in between are compared with a tolerance, and a final scan measures
 * how far the back curves leave the 0 to 1 range.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::Evaluate;

constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad, Ease::OutQuad,
                         Ease::InOutQuad, Ease::InBack, Ease::OutBack};

TEST(EaseTest, EndPointsAreExactAndOutsideValuesClamp) {
  for (Ease e : kAll) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Evaluate(e, 1), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
  }
}

struct Sample {
  Ease ease;
  float t;
  float expected;
};

// OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375; InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875.
TEST(EaseTest, CurvesMatchTheirFormulas) {
  const Sample samples[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(s.ease) << " at " << s.t);
    EXPECT_NEAR(Evaluate(s.ease, s.t), s.expected, 1e-5f);
  }
}

TEST(EaseTest, BackCurvesOvershootByATenth) {
  float lowest = 1, highest = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000;
    lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    highest = std::max(highest, Evaluate(Ease::OutBack, t));
  }
  EXPECT_NEAR(lowest, -0.1f, 1e-3f);  // a back-in hide swells before it shrinks
  EXPECT_NEAR(highest, 1.1f, 1e-3f);  // a back-out show passes its size before settling
}

}  // namespace

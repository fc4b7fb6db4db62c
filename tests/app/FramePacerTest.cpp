// Real time into fixed steps for windowed runs: any display rate plays the game at one speed, and a
// stall costs at most a few steps.
#include <vector>

#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

TEST(FramePacer, StepsPerDisplayFrame) {
  struct Case {
    const char* what;
    std::vector<double> elapsed;  // real seconds before each display frame
    std::vector<int> steps;
  } cases[] = {
      {"the first frame steps at once", {0}, {1}},
      {"a 60 Hz display steps once a frame", {0, kStep, kStep, kStep}, {1, 1, 1, 1}},
      {"a 30 Hz display steps twice", {0, 2 * kStep, 2 * kStep}, {1, 2, 2}},
      {"a 144 Hz display steps on some frames only",
       {0, 1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0},
       {1, 0, 0, 1, 0, 1}},
      {"half steps add up", {0, kStep / 2, kStep / 2}, {1, 0, 1}},
      {"a stall gives at most four steps and drops the rest", {0, 0.5, 0, kStep}, {1, 4, 0, 1}},
      {"a clock going backwards gives nothing", {0, -1, kStep}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    app::FramePacer pacer(kStep);
    std::vector<int> steps;
    for (double e : c.elapsed) steps.push_back(pacer.Advance(e));
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

TEST(FramePacer, OneSecondIsSixtyStepsAtAnyDisplayRate) {
  for (const int hz : {30, 60, 75, 144, 240}) {
    app::FramePacer pacer(kStep);
    pacer.Advance(0);  // the first frame's step comes before the second starts
    int total = 0;
    for (int frame = 0; frame < hz; ++frame) total += pacer.Advance(1.0 / hz);
    EXPECT_EQ(total, 60) << hz << " Hz";
  }
}

TEST(FramePacer, WaitsTheRestOfAStep) {
  app::FramePacer pacer(kStep);
  pacer.Advance(0);
  EXPECT_NEAR(pacer.UntilNextStep(), kStep, 1e-9);
  pacer.Advance(kStep / 4);
  EXPECT_NEAR(pacer.UntilNextStep(), kStep * 3 / 4, 1e-9);
}

}  // namespace

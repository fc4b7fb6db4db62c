// Turns real time into fixed steps for a windowed run: as many steps as the elapsed time holds, at
// most kMaxSteps per display frame, the rest dropped, so after a stall (a dragged window, a slow
// load) the game does not race to catch up. Time is seconds; nothing here reads a clock.
#pragma once

#include <algorithm>

namespace app {

class FramePacer {
 public:
  static constexpr int kMaxSteps = 4;

  // The first display frame steps at once.
  explicit FramePacer(double step) : step_(step), accumulated_(step) {}

  // Adds `elapsed` real seconds (a clock going backwards adds none); returns the steps due now.
  int Advance(double elapsed) {
    if (elapsed > 0) accumulated_ += elapsed;
    // A hair of slack so that frames of exactly one step do not alternate 0 and 2 by rounding.
    const int steps = static_cast<int>(accumulated_ / step_ + 1e-6);
    accumulated_ = std::max(0.0, accumulated_ - steps * step_);
    return std::min(steps, kMaxSteps);
  }
  // Seconds until the next step is due.
  double UntilNextStep() const { return std::max(0.0, step_ - accumulated_); }

 private:
  double step_;
  double accumulated_;
};

}  // namespace app

// Durations of a run's steps, for the summary: every step, and apart the steps that drew a frame,
// each reported as median, 99th percentile and maximum in microseconds, in wall-clock time and in
// CPU time of the main thread (what a step costs on a machine other programs share). The first
// step loads the start scene: it is left out of those and reported on its own, as the time from
// the start of the program's work to its end, in both.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

class FrameTimes {
 public:
  using Clock = std::chrono::steady_clock;

  // `start`: when the program began its work (the first frame's time is counted from there).
  explicit FrameTimes(Clock::time_point start);

  // Around one World::Step(); `drew` when that step drew a frame.
  void BeginStep();
  void EndStep(bool drew);

  // {"median": µs, "p99": µs, "max": µs}; all 0 for no samples. Sorts a copy.
  static nlohmann::json Stats(std::vector<std::int64_t> micros);
  // Adds "step_us", "drawn_frame_us" and "first_frame_us", and the same in CPU time as
  // "step_cpu_us", "drawn_frame_cpu_us" and "first_frame_cpu_us", to `summary`.
  void AddTo(nlohmann::json& summary) const;

 private:
  Clock::time_point start_;
  std::int64_t startCpu_;
  Clock::time_point stepStart_;
  std::int64_t stepStartCpu_ = 0;
  std::int64_t firstFrame_ = -1, firstFrameCpu_ = -1;
  std::vector<std::int64_t> steps_, drawn_, stepsCpu_, drawnCpu_;
};

}  // namespace app

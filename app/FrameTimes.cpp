/*
 * Takes a wall-clock and a CPU-clock reading at both ends of a step and keeps the differences in
 * microseconds. BeginStep and EndStep must be called in pairs on the thread that built the object,
 * because the CPU clock read is the calling thread's. Sorting and ranking wait until AddTo, so a
 * step costs only clock reads and appends.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

namespace app {
namespace {

// A few minutes of steps without growing; a longer run grows the lists now and then.
constexpr std::size_t kReserved = 1 << 14;

std::int64_t Micros(FrameTimes::Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

// CPU time of the calling thread.
std::int64_t ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

}  // namespace

FrameTimes::FrameTimes(Clock::time_point start) : start_(start), startCpu_(ThreadCpuMicros()) {
  for (auto* list : {&steps_, &drawn_, &stepsCpu_, &drawnCpu_}) list->reserve(kReserved);
}

void FrameTimes::BeginStep() {
  stepStart_ = Clock::now();
  stepStartCpu_ = ThreadCpuMicros();
}

void FrameTimes::EndStep(bool drew) {
  const Clock::time_point now = Clock::now();
  const std::int64_t cpu = ThreadCpuMicros();
  // firstFrame_ is -1 until the first step ends; that step is measured from the constructor's
  // values and returns before it reaches the lists.
  if (firstFrame_ < 0) {
    firstFrame_ = Micros(now - start_);
    firstFrameCpu_ = cpu - startCpu_;
    return;
  }
  const std::int64_t us = Micros(now - stepStart_);
  steps_.push_back(us);
  stepsCpu_.push_back(cpu - stepStartCpu_);
  if (drew) {
    drawn_.push_back(us);
    drawnCpu_.push_back(cpu - stepStartCpu_);
  }
}

nlohmann::json FrameTimes::Stats(std::vector<std::int64_t> micros) {
  nlohmann::json out = {{"median", 0}, {"p99", 0}, {"max", 0}};
  if (micros.empty()) return out;
  std::sort(micros.begin(), micros.end());
  // Nearest rank: the smallest sample that at least that share of the samples do not exceed.
  auto rank = [&micros](double share) {
    const auto n = static_cast<double>(micros.size());
    // For 10 samples, 0.5 gives ceil(5) = 5, so index 4, and 0.99 gives ceil(9.9) = 10, so index
    // 9, the largest. The floor of 1 keeps the unsigned subtraction from wrapping.
    const auto at = static_cast<std::size_t>(std::max(1.0, std::ceil(share * n))) - 1;
    return micros[at];
  };
  out["median"] = rank(0.5);
  out["p99"] = rank(0.99);
  out["max"] = micros.back();
  return out;
}

void FrameTimes::AddTo(nlohmann::json& summary) const {
  summary["step_us"] = Stats(steps_);
  summary["drawn_frame_us"] = Stats(drawn_);
  // If no step has ended the field still holds -1, which is reported as 0.
  summary["first_frame_us"] = std::max<std::int64_t>(0, firstFrame_);
  summary["step_cpu_us"] = Stats(stepsCpu_);
  summary["drawn_frame_cpu_us"] = Stats(drawnCpu_);
  summary["first_frame_cpu_us"] = std::max<std::int64_t>(0, firstFrameCpu_);
}

}  // namespace app

// The user counters every benchmark of ours reports: ns_per_frame (real time per iteration) and
// allocs_per_iter (heap allocations per iteration, counted from `allocsBefore`).
#pragma once

#include <benchmark/benchmark.h>

#include "support/AllocCounter.h"

namespace engine_bench {

inline void ReportPerIteration(benchmark::State& state, std::uint64_t allocsBefore,
                               const char* timeName = "ns_per_frame") {
  const auto n = static_cast<double>(state.iterations());
  state.counters["allocs_per_iter"] = static_cast<double>(AllocCount() - allocsBefore) / n;
  // A rate of n * 1e-9 per second, inverted, is nanoseconds per iteration.
  state.counters[timeName] =
      benchmark::Counter(n * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace engine_bench

// Counts heap allocations made through operator new in this process (benchmarks report them).
#pragma once

#include <cstdint>

namespace engine_bench {
std::uint64_t AllocCount();
}

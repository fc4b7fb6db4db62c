// Counts heap allocations in this process (benchmarks report them): malloc, calloc, realloc and
// the aligned forms, replaced for the whole process through glibc's symbol interposition, so
// operator new and the allocations inside SDL and its libraries are counted too.
#pragma once

#include <cstdint>

namespace engine_bench {
std::uint64_t AllocCount();
}

// Counts heap allocations in this process (benchmarks report them): malloc, calloc, realloc and
// the aligned forms, replaced for the whole process through glibc's symbol interposition, so
// operator new and the allocations inside SDL and its libraries are counted too.
#pragma once

#include <cstdint>

namespace engine_bench {
std::uint64_t AllocCount();
// While on, each counted allocation writes its backtrace to stderr, ended by a "--" line
// (addresses as executable(+offset), for addr2line -f -i -C -e <executable> <offset>).
void TraceAllocations(bool on);
}  // namespace engine_bench

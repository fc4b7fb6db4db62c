#include "support/AllocCounter.h"

#include <atomic>
#include <cstddef>

#include <execinfo.h>
#include <unistd.h>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
}

namespace {
std::atomic<std::uint64_t> g_allocs{0};
std::atomic<bool> g_trace{false};
thread_local bool t_tracing = false;  // backtrace() may allocate itself

void Count() {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (!g_trace.load(std::memory_order_relaxed) || t_tracing) return;
  t_tracing = true;
  void* frames[48];
  backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
  write(2, "--\n", 3);
  t_tracing = false;
}
}  // namespace

namespace engine_bench {
std::uint64_t AllocCount() { return g_allocs.load(std::memory_order_relaxed); }

void TraceAllocations(bool on) {
  if (on) {  // the unwinder loads on first use: not while tracing
    void* frames[1];
    t_tracing = true;
    backtrace(frames, 1);
    t_tracing = false;
  }
  g_trace = on;
}
}  // namespace engine_bench

// Defined in the executable, these take the place of the C library's for every shared library
// too (SDL, SDL_ttf, FreeType), and operator new comes through malloc.
extern "C" {
void* malloc(std::size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  Count();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
  Count();
  return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept { return memalign(align, size); }
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
  void* p = memalign(align, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}

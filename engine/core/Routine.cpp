#include "engine/core/Routine.h"

#include <new>

namespace engine {
namespace {

constexpr std::size_t kGrain = 64;    // bytes; frame sizes are rounded up to this
constexpr std::size_t kBuckets = 64;  // so frames up to 4 KiB are kept

// A kept frame holds the next kept frame of its size.
struct FreeFrame {
  FreeFrame* next;
};
thread_local FreeFrame* t_free[kBuckets] = {};

std::size_t BucketOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
  const std::size_t b = BucketOf(size);
  if (b >= kBuckets) return ::operator new(size);
  if (FreeFrame* f = t_free[b]) {
    t_free[b] = f->next;
    return f;
  }
  return ::operator new((b + 1) * kGrain);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t b = BucketOf(size);
  if (b >= kBuckets) {
    ::operator delete(frame);
    return;
  }
  t_free[b] = new (frame) FreeFrame{t_free[b]};
}

}  // namespace engine

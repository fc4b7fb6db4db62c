#include "engine/core/Routine.h"

#include <algorithm>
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
thread_local std::size_t t_live[kBuckets] = {};  // frames of each size handed out and not back

// The frames of one size are made in batches as many as are in use, so the kept frames double
// whenever more routines run at once than ever before: a new high seldom allocates.
void MakeFrames(std::size_t b) {
  const std::size_t frameSize = (b + 1) * kGrain;
  const std::size_t count = std::max<std::size_t>(t_live[b], 1);
  auto* batch = static_cast<char*>(::operator new(frameSize* count));
  for (std::size_t i = count; i-- > 0;)
    t_free[b] = new (batch + i * frameSize) FreeFrame{t_free[b]};
}

std::size_t BucketOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
  const std::size_t b = BucketOf(size);
  if (b >= kBuckets) return ::operator new(size);
  if (!t_free[b]) MakeFrames(b);
  FreeFrame* f = t_free[b];
  t_free[b] = f->next;
  ++t_live[b];
  return f;
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t b = BucketOf(size);
  if (b >= kBuckets) {
    ::operator delete(frame);
    return;
  }
  --t_live[b];
  t_free[b] = new (frame) FreeFrame{t_free[b]};
}

}  // namespace engine

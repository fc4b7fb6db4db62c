// One frame of the tween step with 1,000 float tweens running on game time: long ones that never
// end during the run, and short ones that end and are started again from their completion
// callbacks (the churn of a menu's animations). Steady-state frames of long tweens should allocate
// nothing (allocs_per_iter); the empty world's own frame is measured beside them.
#include <array>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweener.h"
#include "support/Counters.h"

namespace {

constexpr int kTweens = 1000;

struct Values {
  std::array<float, kTweens> v{};
};

// What a restarting tween needs, in one place, so that its callback holds a single pointer and
// fits in std::function's own storage: the benchmark's callbacks then allocate nothing themselves.
struct Slot {
  engine::Tweener* tweener;
  engine::GameObject* owner;
  float* value;
  float duration;
  bool restart;
};

void Start(Slot& slot) {
  float* value = slot.value;
  engine::TweenHandle h = slot.tweener->To(
      *slot.owner, [value] { return *value; }, [value](float x) { *value = x; },
      *value > 0.5f ? 0.0f : 1.0f, slot.duration);
  h.SetEase(engine::Ease::InOutQuad);
  if (slot.restart) h.OnComplete([&slot] { Start(slot); });
}

void Frame(benchmark::State& state, float duration, bool restart) {
  engine::Log::SetConsole(false);
  engine::World world;
  engine::GameObject& owner = world.CreateGameObject("Owner");
  engine::Tweener& tweener = engine::Tweener::Of(world);
  Values values;
  std::array<Slot, kTweens> slots;
  for (int i = 0; i < kTweens; ++i) {
    slots[i] = {&tweener, &owner, &values.v[i], duration, restart};
    Start(slots[i]);
  }
  for (int i = 0; i < 60; ++i) world.Step();  // past the first step and the storage's growth
  const auto before = engine_bench::AllocCount();
  for (auto _ : state) {
    world.Step();
    benchmark::DoNotOptimize(values.v.data());
  }
  engine_bench::ReportPerIteration(state, before);
}

void BM_FrameWith1000RunningTweens(benchmark::State& state) { Frame(state, 1e6f, false); }
void BM_FrameWith1000RestartingTweens(benchmark::State& state) { Frame(state, 0.25f, true); }

void BM_EmptyFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  engine::Tweener::Of(world);
  world.Step();
  const auto before = engine_bench::AllocCount();
  for (auto _ : state) world.Step();
  engine_bench::ReportPerIteration(state, before);
}

}  // namespace

BENCHMARK(BM_FrameWith1000RunningTweens);
BENCHMARK(BM_FrameWith1000RestartingTweens);
BENCHMARK(BM_EmptyFrame);

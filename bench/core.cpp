// One frame of the engine's loop: 1,000 behaviours with a per-frame hook, and 1,000 routines
// waiting in a loop. Steady-state frames should allocate nothing (allocs_per_iter).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Counters.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  void Update() override { transform().SetLocalRotation(transform().localRotation() + 1.0f); }
};

class Waiter : public engine::Behaviour {
 public:
  void Start() override { StartCoroutine(Loop()); }

 private:
  engine::Routine Loop() {
    for (;;) {
      co_await engine::NextFrame();
      co_await engine::WaitForSeconds(0.05f);
      ticks++;
    }
  }
  int ticks = 0;
};

template <class T>
void Frame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateGameObject("o").AddComponent<T>();
  for (int i = 0; i < 10; ++i) world.Step();  // past the first-frame hooks
  const auto before = engine_bench::AllocCount();
  for (auto _ : state) world.Step();
  engine_bench::ReportPerIteration(state, before);
}

void BM_FrameWith1000Behaviours(benchmark::State& state) { Frame<Spinner>(state); }
void BM_FrameWith1000Routines(benchmark::State& state) { Frame<Waiter>(state); }

}  // namespace

BENCHMARK(BM_FrameWith1000Behaviours);
BENCHMARK(BM_FrameWith1000Routines);

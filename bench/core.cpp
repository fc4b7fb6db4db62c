// One frame of the engine's loop: 1,000 behaviours with a per-frame hook, and 1,000 routines
// waiting in a loop. Steady-state frames should allocate nothing (allocs_per_iter). Also the
// costs that must grow linearly: destroying N objects in one frame (as roots, or as the children of
// one parent), and building a chain of N nested objects whose positions are read as it grows.
#include <optional>
#include <vector>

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

void DestroyMany(benchmark::State& state, bool underOneParent) {
  engine::Log::SetConsole(false);
  const int n = static_cast<int>(state.range(0));
  std::optional<engine::World> world;
  std::vector<engine::GameObject*> doomed;
  for (auto _ : state) {
    state.PauseTiming();
    world.reset();
    world.emplace();
    engine::Transform* parent =
        underOneParent ? &world->CreateGameObject("parent").transform() : nullptr;
    doomed.clear();
    for (int i = 0; i < n; ++i) {
      doomed.push_back(&world->CreateGameObject("o", parent));
      doomed.back()->AddComponent<Spinner>();
    }
    world->Step();
    for (engine::GameObject* o : doomed) world->Destroy(*o);
    state.ResumeTiming();
    world->Step();
  }
  world.reset();
  state.SetComplexityN(n);
}

void BM_DestroyRoots(benchmark::State& state) { DestroyMany(state, false); }
void BM_DestroyChildrenOfOneParent(benchmark::State& state) { DestroyMany(state, true); }

void BM_DeepChainReadAsItGrows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    engine::World world;
    engine::Transform* t = nullptr;
    float sum = 0;
    for (int i = 0; i < n; ++i) {
      t = &world.CreateGameObject("o", t).transform();
      t->SetLocalPosition({1, 0, 0});
      sum += t->position().x;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_FrameWith1000Behaviours);
BENCHMARK(BM_FrameWith1000Routines);
BENCHMARK(BM_DestroyRoots)->RangeMultiplier(4)->Range(12'500, 200'000)->Complexity();
BENCHMARK(BM_DestroyChildrenOfOneParent)->RangeMultiplier(4)->Range(12'500, 200'000)->Complexity();
BENCHMARK(BM_DeepChainReadAsItGrows)->RangeMultiplier(2)->Range(500, 4000)->Complexity();

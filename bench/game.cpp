// One simulated frame of the "Game" scene without drawing (player, enemies, camera, street,
// parallax layers, HUD), played into the difficulty table's hardest row with the street full;
// then with about 200 enemy groups in play, the street and the enemy spawner reaching far ahead.
// The spawners build their pieces and groups ahead at the first frame, so a steady frame builds
// none, and their first activation finds its storage made. Each step is timed on its own too, in
// wall-clock and CPU time: the worst and the 99th percentile against the median.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/types/AllTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemySpawner.h"
#include "game/player/PlayerController.h"
#include "game/world/ScenaryObjectSpawner.h"
#include "support/Counters.h"

namespace {

// Sets a designer field by its data name, as a scene would.
void SetField(engine::Behaviour& b, const char* field, const nlohmann::json& value) {
  const engine::TypeInfo& info = engine::Registry::Get().Require(b.typeName());
  engine::LoadContext ctx("bench", nullptr);
  info.FindField(field)->read(info.fromBehaviour(&b), value, ctx);
}

struct GameScene {
  // `reach`: world units ahead of the camera that the street and the enemy groups fill (0: the
  // scene's own distances).
  explicit GameScene(float reach) {
    engine::Log::SetConsole(false);
    static const bool registered = (app::RegisterAllTypes(engine::Registry::Get()), true);
    (void)registered;
    engine::SetDataFolder(std::filesystem::temp_directory_path() / "zandrel-bench");
    world->time().fixedStep = 1.0f / 60.0f;
    world->scenes().LoadSceneNow("Game");
    // A hundred points a second reaches the hardest row (500) after the 2 s wait and 5 s of play;
    // the player cannot die on the way.
    SetField(*game::GameManager::Instance(), "timePerScore", 0.01);
    world->FindObjectOfType<game::PlayerController>()->Health = 1e9f;
    if (reach > 0) {
      auto enemies = world->FindObjectOfType<game::EnemySpawner>();
      enemies->spawnDistance = reach;  // the far end's group changes every frame, as designed
      std::vector<engine::Ref<game::ScenaryObjectSpawner>> rows;
      world->FindObjectsOfType(rows);
      for (auto& row : rows)
        if (row->name() == "Street") {
          row->spawnDistance = reach + 20;
          row->despawnDistance = row->spawnDistance + 20;  // no churn, as in the scene's data
        }
    }
    while (game::GameManager::Instance()->Score() < 600) world->Step();
    // Long enough for every piece template to have spares in the pool at both ends.
    for (int i = 0; i < 6000; ++i) world->Step();
  }
  ~GameScene() { engine::SetDataFolder({}); }
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

// CPU time of this thread: what a step costs when other programs share the machine.
double ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Median, 99th percentile and worst of `steps` (sorted here) as "<prefix>_median_ns" etc.
void ReportSteps(benchmark::State& state, std::vector<double>& steps, const std::string& prefix,
                 const std::string& ratioName) {
  if (steps.empty()) return;
  std::sort(steps.begin(), steps.end());
  const double median = steps[steps.size() / 2];
  state.counters[prefix + "_median_ns"] = median;
  state.counters[prefix + "_p99_ns"] = steps[steps.size() * 99 / 100];
  state.counters[prefix + "_max_ns"] = steps.back();
  state.counters[ratioName] = steps.back() / median;
}

void BM_GameFrame(benchmark::State& state) {
  GameScene scene(static_cast<float>(state.range(0)));
  // Each step timed on its own, in wall-clock and CPU time, for the worst step against the median
  // (storage made beforehand).
  std::vector<double> steps, cpuSteps;
  steps.reserve(static_cast<std::size_t>(state.max_iterations));
  cpuSteps.reserve(static_cast<std::size_t>(state.max_iterations));
  // ZANDREL_TRACE_ALLOCS=1: a backtrace on stderr for each allocation of the measured steps.
  const bool trace = std::getenv("ZANDREL_TRACE_ALLOCS") != nullptr;
  if (trace) engine_bench::TraceAllocations(true);
  const auto allocsBefore = engine_bench::AllocCount();
  for (auto _ : state) {
    const double cpu0 = ThreadCpuNs();
    const auto t0 = std::chrono::steady_clock::now();
    scene.world->Step();
    steps.push_back(
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
    cpuSteps.push_back(ThreadCpuNs() - cpu0);
  }
  if (trace) engine_bench::TraceAllocations(false);
  engine_bench::ReportPerIteration(state, allocsBefore);
  ReportSteps(state, steps, "step", "worst_to_median");
  ReportSteps(state, cpuSteps, "step_cpu", "cpu_worst_to_median");
  state.counters["objects"] = static_cast<double>(scene.world->objects().size());
  state.counters["enemy_groups"] = static_cast<double>(
      scene.world->FindObjectOfType<game::EnemySpawner>()->spawnedObjects.size());
}
// 0: the scene as it is; 1400 units ahead hold about 200 groups in the hardest row.
// Fixed iteration counts: one warm-up per run (a far-reaching street takes a while to fill).
BENCHMARK(BM_GameFrame)->Arg(0)->Iterations(20000);
BENCHMARK(BM_GameFrame)->Arg(1400)->Iterations(1500);

}  // namespace

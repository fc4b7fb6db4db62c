// Building template instances ahead, as the spawners do at the Game scene's first frame: each
// iteration reserves kBatch instances of one real template through ObjectPool::Reserve, in a world
// that loaded the Game scene (templates, sprites and settings as the game has them). The built
// instances are destroyed between iterations, outside the timed part.
//   BM_ReserveInstances/0|1|2   a street piece, a cloud, a group of enemies; us_per_instance and
//                               allocs_per_instance count the building alone.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/types/AllTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Template.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/pool/ObjectPool.h"
#include "engine/storage/DataFolder.h"
#include "support/Counters.h"

namespace {

constexpr int kBatch = 32;
const char* const kTemplates[] = {"world/StreetCafe", "world/Cloud0", "enemies/TruckBouncerGroup"};

void BM_ReserveInstances(benchmark::State& state) {
  engine::Log::SetConsole(false);
  static const bool registered = (app::RegisterAllTypes(engine::Registry::Get()), true);
  (void)registered;
  engine::SetDataFolder(std::filesystem::temp_directory_path() / "zandrel-bench");
  {
    auto world = std::make_unique<engine::World>();
    world->time().fixedStep = 1.0f / 60.0f;
    world->scenes().LoadSceneNow("Game");
    world->Step();  // the spawners' own reserves: every template and sprite loaded
    const auto tmpl = engine::Assets::Get().Load<engine::Template>(kTemplates[state.range(0)]);
    engine::GameObject& holder = world->CreateGameObject("Reserved");
    std::uint64_t allocs = 0;
    for (auto _ : state) {
      engine::ObjectPool pool(*world);  // empty: every instance is built
      const std::uint64_t before = engine_bench::AllocCount();
      pool.Reserve(tmpl, kBatch, &holder.transform());
      allocs += engine_bench::AllocCount() - before;
      state.PauseTiming();
      std::vector<engine::Transform*> built = holder.transform().children();
      for (engine::Transform* t : built) world->Destroy(t->gameObject());
      world->Step();
      state.ResumeTiming();
    }
    const double instances = static_cast<double>(state.iterations()) * kBatch;
    state.counters["allocs_per_instance"] = static_cast<double>(allocs) / instances;
    state.counters["us_per_instance"] = benchmark::Counter(
        instances * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  engine::SetDataFolder({});
}
BENCHMARK(BM_ReserveInstances)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

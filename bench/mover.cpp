// One character mover's frame (EveryFrame: gravity, 8 rays per side, 8 down, 8 up, the move) on
// the test street, pressing into the wall; then 200 at once, each pressing into a wall of its own
// along a longer street, and 200 crowded at the same wall (every ray then walks past the other
// 199 boxes in its grid cells). None may allocate.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/game/motion/Street.h"
#include "engine/core/Log.h"
#include "support/Counters.h"

namespace {

using motion_test::Vector2;

constexpr float kSpacing = 3;  // units between the spread movers' walls

struct Scene {
  Scene(int count, bool crowded) {
    engine::Log::SetConsole(false);
    motion_test::BuildStreet(*world);
    if (!crowded)
      motion_test::Block(*world, "street", {40 + kSpacing * count / 2, -0.5f},
                         {kSpacing * count, 1}, motion_test::kGround);
    for (int i = 0; i < count; ++i) {
      Vector2 feet{6.9f, 0};  // just left of the street's wall
      if (!crowded && i > 0) {
        const float wallX = 40 + kSpacing * static_cast<float>(i);
        motion_test::Block(*world, "wall" + std::to_string(i), {wallX, 1}, {0.5f, 2},
                           motion_test::kGround);
        feet = {wallX - 1, 0};
      }
      movers.push_back(&motion_test::AddCharacter(*world, "mover", feet));
    }
    for (int i = 0; i < 120; ++i) {  // land and settle against the walls
      for (auto* m : movers) m->SetHorizontalForce(3);
      world->Step();
    }
  }
  void Frame() {
    for (auto* m : movers) {
      m->SetHorizontalForce(3);
      m->EveryFrame();
    }
  }
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::vector<game::CharacterController2D*> movers;
};

void Run(benchmark::State& state, bool crowded) {
  Scene scene(static_cast<int>(state.range(0)), crowded);
  for (int i = 0; i < 100; ++i) scene.Frame();
  const auto allocsBefore = engine_bench::AllocCount();
  for (auto _ : state) scene.Frame();
  engine_bench::ReportPerIteration(state, allocsBefore);
  state.counters["movers"] = static_cast<double>(state.range(0));
}

void BM_MoverFrame(benchmark::State& state) { Run(state, false); }
void BM_MoverFrameCrowded(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_MoverFrame)->Arg(1)->Arg(200);
BENCHMARK(BM_MoverFrameCrowded)->Arg(200);

}  // namespace

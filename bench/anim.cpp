// One frame of 500 animated bouncers (sprite frames on every one, a state switch every half
// second as their speed flips) and one of 20 particle systems holding about 100 particles each.
// Steady-state frames should allocate nothing (allocs_per_iter).
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Counters.h"

namespace {

// All 500 animators share one controller, loaded once. The speed changes happen inside the timed
// loop, so the cost of switching states is part of the result.
void BM_FrameWith500Animators(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::RegisterRenderTypes(engine::Registry::Get());
  engine::RegisterAnimTypes(engine::Registry::Get());
  engine::World world;
  auto controller = engine::Assets::Get().Load<engine::AnimatorController>("bouncer");
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 500; ++i) {
    engine::GameObject& o = world.CreateGameObject("Bouncer");
    o.AddComponent<engine::SpriteRenderer>();
    auto& a = o.AddComponent<engine::Animator>();
    a.controller = controller;
    animators.push_back(&a);
  }
  // Start-up work is done here, before the allocation baseline is read, so that it does not count
  // against the measured frames.
  for (int i = 0; i < 60; ++i) world.Step();
  const auto before = engine_bench::AllocCount();
  std::int64_t frame = 0;
  for (auto _ : state) {
    // Frame 30 gives an odd quotient and sets -3, frame 60 an even one and sets 0, so each change
    // reverses the one before.
    if (++frame % 30 == 0)
      for (engine::Animator* a : animators)
        a->SetFloat("horizontal_speed", (frame / 30) % 2 ? -3.0f : 0.0f);
    world.Step();
  }
  engine_bench::ReportPerIteration(state, before);
}

void BM_FrameWith20ParticleSystems(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  for (int i = 0; i < 20; ++i) {
    engine::GameObject& o = world.CreateGameObject("Sparks");
    auto& p = o.AddComponent<engine::ParticleSystem>();
    // Emitting 100 a second with a lifetime of one second settles at about 100 live particles,
    // below this cap, so the cap does not limit the load.
    p.maxParticles = 120;
    p.emissionRate = 100;
    p.lifetime = 1;
    p.gravity = -5;
  }
  // The particle count climbs until the first ones expire, so these steps run before the baseline
  // is taken.
  for (int i = 0; i < 120; ++i) world.Step();
  const auto before = engine_bench::AllocCount();
  for (auto _ : state) world.Step();
  engine_bench::ReportPerIteration(state, before);
}

}  // namespace

BENCHMARK(BM_FrameWith500Animators);
BENCHMARK(BM_FrameWith20ParticleSystems);

// Ray casts of the collision layer. (1) The same short rays over the same 2,000 boxes through our
// grid and through Box2D's b2World::RayCast, timed side by side in one run. (2) The 40 casts a
// character mover makes in one frame on a street (8 rays per side, 8 down plus their one-way
// retries, 8 up), which must not allocate.
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/physics/detail/CollisionWorld.h"
#include "support/Counters.h"

namespace {

using engine::Vector2;
using Clock = std::chrono::steady_clock;

struct Ray {
  Vector2 origin, direction;
  float length;
};

struct ClosestHit : b2RayCastCallback {
  b2Fixture* fixture = nullptr;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fr) override {
    fixture = f;
    fraction = fr;
    return fr;  // clip the ray here: only closer fixtures are reported after this
  }
};

void BM_ShortRaysOursVsBox2D(benchmark::State& state) {
  constexpr int kBoxes = 2000, kRays = 4096;
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> x(0, 200), y(0, 40), half(0.25f, 1.5f),
      angle(0, 2 * engine::Mathf::PI), length(1, 2);

  engine::CollisionWorld ours;
  b2World box2d(b2Vec2(0, 0));
  for (int i = 0; i < kBoxes; ++i) {
    const Vector2 c{x(rng), y(rng)}, h{half(rng), half(rng)};
    ours.AddBox(c, h);
    b2BodyDef def;
    def.position.Set(c.x, c.y);
    b2PolygonShape box;
    box.SetAsBox(h.x, h.y);
    box2d.CreateBody(&def)->CreateFixture(&box, 0);
  }
  std::vector<Ray> rays;
  for (int i = 0; i < kRays; ++i) {
    const float a = angle(rng);
    rays.push_back({{x(rng), y(rng)}, {std::cos(a), std::sin(a)}, length(rng)});
  }
  const auto castBox2D = [&](const Ray& r) {
    ClosestHit hit;
    const Vector2 end = r.origin + r.direction * r.length;
    box2d.RayCast(&hit, b2Vec2(r.origin.x, r.origin.y), b2Vec2(end.x, end.y));
    return hit;
  };

  // Both must answer alike (Box2D does not report rays that start inside a box; ours says 0).
  int mismatches = 0;
  for (const Ray& r : rays) {
    const engine::RaycastHit mine = ours.Raycast(r.origin, r.direction, r.length, ~0u);
    if (mine && mine.distance == 0) continue;
    const ClosestHit theirs = castBox2D(r);
    const bool differ = static_cast<bool>(mine) != (theirs.fixture != nullptr) ||
                        (mine && std::abs(mine.fraction - theirs.fraction) > 1e-3f);
    mismatches += differ;
  }

  double oursNs = 0, box2dNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const Ray& r : rays)
      benchmark::DoNotOptimize(ours.Raycast(r.origin, r.direction, r.length, ~0u));
    auto t1 = Clock::now();
    for (const Ray& r : rays) benchmark::DoNotOptimize(castBox2D(r));
    auto t2 = Clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    box2dNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double casts = static_cast<double>(state.iterations()) * kRays;
  state.counters["ns_per_ray_ours"] = oursNs / casts;
  state.counters["ns_per_ray_box2d"] = box2dNs / casts;
  state.counters["ratio_ours_to_box2d"] = oursNs / box2dNs;
  state.counters["mismatches"] = mismatches;
}

// A street of 12-unit ground pieces with crates, 45-degree ramps, one-way ledges and trigger
// zones, and a 1 x 2 character standing on it at 64 places.
void BM_MoverFrameCasts(benchmark::State& state) {
  constexpr int kGround = 0, kObstacle = 1, kOneWay = 2, kPlayer = 3, kZone = 4;
  constexpr std::uint32_t kPlatforms = (1u << kGround) | (1u << kObstacle) | (1u << kOneWay);
  constexpr std::uint32_t kSolid = kPlatforms & ~(1u << kOneWay);
  constexpr int kRaysPerSide = 8;
  constexpr float kRayOffset = 0.05f, kDt = 1.0f / 60, kSpeedX = 6, kFallY = -0.2f;

  engine::CollisionWorld world;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> jitter(-1, 1);
  for (int piece = 0; piece < 50; ++piece) {
    const float left = piece * 12.0f;
    world.AddBox({left + 6, -0.5f}, {6, 0.5f}, {.layer = kGround});
    world.AddBox({left + 4 + jitter(rng), 0.5f}, {0.5f, 0.5f}, {.layer = kObstacle});
    const Vector2 ramp[] = {{left + 8, 0}, {left + 10, 0}, {left + 10, 2}};
    world.AddPolygon(ramp, {.layer = kObstacle});
    world.AddBox({left + 6 + jitter(rng), 3}, {1.5f, 0.1f}, {.layer = kOneWay});
    world.AddBox({left + 2, 1.5f}, {1, 1.5f}, {.layer = kZone, .trigger = true});
  }
  const Vector2 half{0.5f, 1};
  const engine::ShapeId player = world.AddBox({1, 1}, half, {.layer = kPlayer});
  std::array<Vector2, 64> places;
  for (std::size_t i = 0; i < places.size(); ++i)
    places[i] = {1 + i * 9.1f, 1 + std::abs(jitter(rng)) * 0.02f};
  std::array<engine::RaycastHit, 5 * kRaysPerSide> hits;

  const auto frame = [&](Vector2 c) {
    const float sideLength = kSpeedX * kDt + half.x + 2 * kRayOffset;
    const float downLength = half.y + kRayOffset - kFallY;
    const float lo = c.y - half.y + 0.05f, hi = c.y + half.y - 0.05f;
    std::size_t n = 0;
    for (int i = 0; i < kRaysPerSide; ++i) {
      const float t = static_cast<float>(i) / (kRaysPerSide - 1);
      const Vector2 side{c.x, lo + (hi - lo) * t};
      hits[n++] = world.Raycast(side, {1, 0}, sideLength, i == 0 ? kPlatforms : kSolid);
      hits[n++] = world.Raycast(side, {-1, 0}, sideLength, i == 0 ? kPlatforms : kSolid);
      const Vector2 below{c.x - half.x + 2 * half.x * t, c.y + kRayOffset};
      hits[n++] = world.Raycast(below, {0, -1}, downLength, kSolid);
      hits[n++] = world.Raycast(below, {0, -1}, downLength, kPlatforms);  // the one-way retry
      hits[n++] = world.Raycast({below.x, c.y}, {0, 1}, half.y + kRayOffset, kSolid);
    }
    benchmark::DoNotOptimize(hits.data());
  };

  // One lap first, so every cell the character passes through has its storage.
  for (const Vector2 p : places) {
    world.SetBox(player, p, half);
    frame(p);
  }
  std::size_t i = 0;
  const auto before = engine_bench::AllocCount();
  for (auto _ : state) {
    const Vector2 c = places[i++ % places.size()];
    world.SetBox(player, c, half);  // the character moves between frames, as in play
    frame(c);
  }
  engine_bench::ReportPerIteration(state, before);
}

}  // namespace

BENCHMARK(BM_ShortRaysOursVsBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoverFrameCasts);

// Ray casts of the collision layer. (1) The same short rays over the same 2,000 boxes through the
// public Physics2D facade and through Box2D's b2World::RayCast, timed side by side in one run. (2)
// The 40 casts a character mover makes in one frame on a street (8 rays per side, 8 down plus their
// one-way retries, 8 up), which must not allocate.
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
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

// 2,000 boxes over a 200 x 40 stretch, once as colliders of scene objects and once in Box2D;
// 4,096 short rays starting in free space (a ray starting inside a box stops at once in ours and
// not in Box2D, which would flatter us). Ours goes through the public facade that game code calls
// (Physics2D::Raycast). Both are warmed up the same way and take turns in blocks of rays, the
// order swapped each round, so that neither owns the caches or a quiet moment of the machine.
void BM_ShortRaysOursVsBox2D(benchmark::State& state) {
  constexpr int kBoxes = 2000, kRays = 4096, kBlock = 256;
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> x(0, 200), y(0, 40), half(0.25f, 1.5f),
      angle(0, 2 * engine::Mathf::PI), length(1, 2);

  engine::Log::SetConsole(false);
  engine::World world;
  b2World box2d(b2Vec2(0, 0));
  struct Box {
    Vector2 center, half;
  };
  std::vector<Box> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    const Vector2 c{x(rng), y(rng)}, h{half(rng), half(rng)};
    boxes.push_back({c, h});
    engine::GameObject& o = world.CreateGameObject("Box");
    o.transform().SetPosition({c.x, c.y, 0});
    o.AddComponent<engine::BoxCollider2D>().SetSize(h * 2.0f);
    b2BodyDef def;
    def.position.Set(c.x, c.y);
    b2PolygonShape box;
    box.SetAsBox(h.x, h.y);
    box2d.CreateBody(&def)->CreateFixture(&box, 0);
  }
  const auto inside = [&](Vector2 p) {
    for (const Box& b : boxes)
      if (std::abs(p.x - b.center.x) <= b.half.x && std::abs(p.y - b.center.y) <= b.half.y)
        return true;
    return false;
  };
  std::vector<Ray> rays;
  while (rays.size() < kRays) {
    const Vector2 origin{x(rng), y(rng)};
    const float a = angle(rng);
    if (!inside(origin)) rays.push_back({origin, {std::cos(a), std::sin(a)}, length(rng)});
  }
  const auto ours = [](const Ray& r) {
    return engine::Physics2D::Raycast(r.origin, r.direction, r.length);
  };
  const auto castBox2D = [&](const Ray& r) {
    ClosestHit hit;
    const Vector2 end = r.origin + r.direction * r.length;
    box2d.RayCast(&hit, b2Vec2(r.origin.x, r.origin.y), b2Vec2(end.x, end.y));
    return hit;
  };

  // Both must answer alike; this is also both sides' warm-up.
  int mismatches = 0, hits = 0;
  for (const Ray& r : rays) {
    const engine::RaycastHit2D mine = ours(r);
    const ClosestHit theirs = castBox2D(r);
    mismatches += static_cast<bool>(mine) != (theirs.fixture != nullptr) ||
                  (mine && std::abs(mine.fraction - theirs.fraction) > 1e-3f);
    hits += static_cast<bool>(mine);
  }

  double oursNs = 0, box2dNs = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (std::size_t from = 0; from < rays.size(); from += kBlock) {
      const std::size_t to = std::min(rays.size(), from + kBlock);
      for (int turn = 0; turn < 2; ++turn) {
        const bool mine = (turn == 0) == oursFirst;
        const auto t0 = Clock::now();
        if (mine) {
          for (std::size_t i = from; i < to; ++i) benchmark::DoNotOptimize(ours(rays[i]));
        } else {
          for (std::size_t i = from; i < to; ++i) benchmark::DoNotOptimize(castBox2D(rays[i]));
        }
        (mine ? oursNs : box2dNs) +=
            std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
      }
    }
    oursFirst = !oursFirst;
  }
  const double casts = static_cast<double>(state.iterations()) * kRays;
  state.counters["ns_per_ray_ours"] = oursNs / casts;
  state.counters["ns_per_ray_box2d"] = box2dNs / casts;
  state.counters["ratio_ours_to_box2d"] = oursNs / box2dNs;
  state.counters["mismatches"] = mismatches;
  state.counters["hit_share"] = static_cast<double>(hits) / kRays;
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

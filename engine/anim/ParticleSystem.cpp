/*
 * Simulates and draws short-lived particles held by value in one vector. Each Update passes the
 * frame's game time to Simulate, which ages and moves the live particles first and then, while the
 * system is emitting, lets EmitOverCycle work out how many new ones are due and Emit launch them.
 * Draw only reads the result, working out colour and size from each particle's age. The component
 * is registered with the RenderSystem from OnEnable to OnDisable.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer2D.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

using Mathf::LerpUnclamped;

}  // namespace

void ParticleSystem::Awake() {
  // The clamp matters because a negative maxParticles cast to size_t would become a huge
  // reservation.
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
  world().Service<RenderSystem>().Add(*this);
  if (playOnEnable) {
    Clear();
    Play();
  }
}

void ParticleSystem::OnDisable() { world().Service<RenderSystem>().Remove(*this); }

void ParticleSystem::Update() { Simulate(world().time().deltaTime); }

void ParticleSystem::Play() {
  // With a duration of 0, every step in EmitOverCycle would be 0 long and a looping system would
  // never leave that loop.
  if (duration <= 0) {
    Log::Error("ParticleSystem on '{}': duration must be above 0, got {}; not playing",
               gameObject().path(), duration);
    return;
  }
  emitting_ = true;
  cycleTime_ = 0;
  pending_ = 0;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
  return {LerpUnclamped(startColor.r, endColor.r, t), LerpUnclamped(startColor.g, endColor.g, t),
          LerpUnclamped(startColor.b, endColor.b, t), LerpUnclamped(startColor.a, endColor.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return LerpUnclamped(startSize, endSize, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    // The last particle is moved into the gap and i stays put, so the moved particle is aged in
    // this same pass.
    if (p.age >= p.lifetime) {
      p = particles_.back();  // order does not matter; removal stays O(1)
      particles_.pop_back();
      continue;
    }
    p.velocity.y += gravity * seconds;
    p.position = p.position + p.velocity * seconds;
    ++i;
  }
  // Emission comes after the movement, so a new particle is first aged and moved by the next call.
  if (emitting_) EmitOverCycle(seconds);
}

void ParticleSystem::EmitOverCycle(float seconds) {
  while (emitting_ && seconds > 0) {
    // A step never crosses the end of the cycle. With duration 1, cycleTime_ 0.9 and 0.3 s to
    // simulate, it runs 0.1 s, wraps to 0, then runs 0.2 s; without loop the last 0.2 s are
    // dropped.
    const float step = std::min(seconds, duration - cycleTime_);
    const float end = cycleTime_ + step;
    for (const ParticleBurst& b : bursts)
      if (b.time >= cycleTime_ && b.time < end) Emit(b.count);
    // The fraction carries over between steps: at 10 per second and steps of 0.016 s, the seventh
    // step reaches 1.12, emits one particle and keeps 0.12.
    pending_ += emissionRate * step;
    const float whole = std::floor(pending_);
    pending_ -= whole;
    Emit(static_cast<int>(whole));
    cycleTime_ = end;
    seconds -= step;
    if (cycleTime_ >= duration) {
      cycleTime_ = 0;
      emitting_ = loop;
    }
  }
}

void ParticleSystem::Emit(int count) {
  const Vector2 origin = static_cast<Vector2>(transform().position());
  const std::size_t capacity = static_cast<std::size_t>(std::max(maxParticles, 0));
  for (int i = 0; i < count && particles_.size() < capacity; ++i) {
    const float angle = (direction + Random::Range(-coneAngle, coneAngle)) * kDegreesToRadians;
    const float speed = Random::Range(startSpeedMin, startSpeedMax);
    particles_.push_back({origin, Vector2{std::cos(angle), std::sin(angle)} * speed, 0, lifetime});
  }
}

int ParticleSystem::CullingLayer() const { return gameObject().layer(); }

int ParticleSystem::SortingLayerIndex() {
  return sortingLayer_.Resolve(sortingLayerName, "ParticleSystem", gameObject());
}

const Sprite* ParticleSystem::ResolveSprite() {
  // The result is kept until the name changes, a null one included, so a failed lookup is not
  // repeated every frame.
  if (spriteResolved_ && resolvedSprite_ == sprite) return sprite_;
  spriteResolved_ = true;
  resolvedSprite_ = sprite;
  sprite_ = nullptr;
  if (sprite.empty()) return nullptr;
  sprite_ = world().Service<RenderSystem>().ResolveSprite(sprite, "ParticleSystem", gameObject(),
                                                          "drawing squares");
  return sprite_;
}

void ParticleSystem::Draw(Renderer2D& renderer, const View2D& view) {
  const Sprite* s = ResolveSprite();
  for (const Particle& p : particles_) {
    const float pixels = SizeOf(p) * view.pixelsPerUnit;
    const Vector2 at = view.WorldToScreen(p.position);
    if (s) {
      SpriteDraw draw;
      draw.position = at;
      // One factor for both axes keeps the sprite's proportions: a region 16 wide drawn at 32
      // pixels gets a scale of 2.
      const float k = s->region.w > 0 ? pixels / static_cast<float>(s->region.w) : 0;
      draw.scale = {k, k};
      draw.tint = ColorOf(p);
      renderer.DrawSprite(*s, draw);
    } else {
      renderer.FillRect({at.x - pixels * 0.5f, at.y - pixels * 0.5f, pixels, pixels}, ColorOf(p));
    }
  }
}

}  // namespace engine

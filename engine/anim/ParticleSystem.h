// Emits short-lived particles from its object's position and simulates them in world space on
// game time (frozen at time scale 0): bursts at set times and a steady rate over each cycle of
// `duration` seconds (repeated when `loop`), each particle launched within a cone at a random
// speed, pulled by gravity, its colour and size going linearly from start to end over its life.
// Randomness comes from the game's seeded source (engine::Random), so a seed replays the same
// particles. Drawn by every camera that sees its layer, among the sprite renderers by sorting
// layer and order: a sprite ("sheet/frame", tinted) per particle, or a plain square.
//
// Storage for `maxParticles` is taken once when the component wakes; emission beyond it is
// dropped. Each activation (playOnEnable) starts afresh, which suits pooled effects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/SortingLayerCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds into the cycle, within [0, duration)
  int count = 10;
};

class ParticleSystem : public Behaviour, public WorldDrawable {
 public:
  struct Particle {
    Vector2 position, velocity;   // world units, units per second
    float age = 0, lifetime = 1;  // seconds
  };

  float duration = 1;  // seconds per cycle, above 0
  bool loop = true;
  bool playOnEnable = true;
  int maxParticles = 100;
  float emissionRate = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  float lifetime = 1;                          // seconds
  float startSpeedMin = 1, startSpeedMax = 2;  // units per second
  float direction = 90;                        // degrees counter-clockwise from the world's right
  float coneAngle = 15;                        // degrees either side of the direction
  float gravity = 0;  // units per second squared, upwards (negative pulls down)
  Color startColor = Color::white(), endColor = Color::white();
  float startSize = 0.1f, endSize = 0.1f;  // world units across
  std::string sprite;                      // "sheet/frame"; empty draws squares
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Starts a cycle from its beginning; live particles carry on.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // Moves the simulation on by `seconds` of game time; Update calls it with the frame's step.
  void Simulate(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  int CullingLayer() const override;
  int SortingLayerIndex() override;
  int SortingOrder() const override { return sortingOrder; }
  void Draw(Renderer2D& renderer, const View2D& view) override;

 private:
  void Emit(int count);
  void EmitOverCycle(float seconds);
  const Sprite* ResolveSprite();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float pending_ = 0;  // fraction of a particle owed by the emission rate
  std::string resolvedSprite_;
  const Sprite* sprite_ = nullptr;
  bool spriteResolved_ = false;
  SortingLayerCache sortingLayer_;
};

}  // namespace engine

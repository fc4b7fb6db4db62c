// Sits on a pooled visual effect (hit effects, explosions, the shot's charge) and returns the
// effect to its pool after `lifeTime` seconds of game time when `hasLifeTime`, or when Despawn is
// called (by an animation event, for instance).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class ParticleEffect : public engine::Behaviour {
 public:
  std::string particleKey;  // the pool it returns itself to
  float spawnTime = 0;      // game seconds
  bool hasLifeTime = false;
  float lifeTime = 1;  // seconds

  void Despawn();

  void OnEnable() override;
  void Update() override;
};

}  // namespace game

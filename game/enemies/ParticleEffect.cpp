/*
 * Restarts an effect's clock at each activation, so a reused effect gets its full lifetime;
 * without hasLifeTime, only a Despawn call from elsewhere ends it.
 */
#include "game/enemies/ParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/pooling/PoolManager.h"

namespace game {

void ParticleEffect::Despawn() {
  PoolManager::Instance()->GetPrefabPool(particleKey).Despawn(&gameObject());
}

void ParticleEffect::OnEnable() { spawnTime = engine::Time::time(); }

void ParticleEffect::Update() {
  if (hasLifeTime && engine::Time::time() > spawnTime + lifeTime) Despawn();
}

}  // namespace game

#include "game/enemies/ParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/data/Registry.h"
#include "game/pooling/PoolManager.h"

namespace game {

void ParticleEffect::Register(engine::Registry& registry) {
  registry.Component<ParticleEffect>("ParticleEffect")
      .Field("particleKey", &ParticleEffect::particleKey)
      .Field("hasLifeTime", &ParticleEffect::hasLifeTime)
      .Field("lifeTime", &ParticleEffect::lifeTime)
      .Operation("Despawn", &ParticleEffect::Despawn);
}

void ParticleEffect::Despawn() {
  PoolManager::Instance()->GetPrefabPool(particleKey).Despawn(&gameObject());
}

void ParticleEffect::OnEnable() { spawnTime = engine::Time::time(); }

void ParticleEffect::Update() {
  if (hasLifeTime && engine::Time::time() > spawnTime + lifeTime) Despawn();
}

}  // namespace game

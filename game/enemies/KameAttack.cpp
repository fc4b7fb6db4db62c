/*
 * Moves the shot, applies its damage and times its life from OnEnable, so that each reuse from the
 * pool gets a full lifetime.
 */
#include "game/enemies/KameAttack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/core/IInteractuableCharacter.h"
#include "game/pooling/PoolManager.h"

namespace game {
namespace {
constexpr float kShotDamage = 1000;  // more than any enemy's health
}

void KameAttack::OnEnable() { spawnTime = engine::Time::time(); }

void KameAttack::Update() {
  // Scaled by frame time: at speed 10, a frame of 0.02 s moves the shot 0.2 units.
  transform().Translate(moveDirection * speed * engine::Time::deltaTime());
  if (engine::Time::time() > spawnTime + lifeTime)
    PoolManager::Instance()->GetPrefabPool(particleKey).Despawn(&gameObject());
}

void KameAttack::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag("Enemy")) return;
  // The contract is looked up on the collider's own object, so whatever is tagged "Enemy" must
  // carry it there.
  engine::Ref<IInteractuableCharacter> target =
      other.gameObject().GetComponent<IInteractuableCharacter>();
  target->ApplyDamage(kShotDamage);
}

}  // namespace game

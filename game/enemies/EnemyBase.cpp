#include "game/enemies/EnemyBase.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/core/Assists.h"
#include "game/core/HurtRecord.h"
#include "game/enemies/Steering.h"
#include "game/player/PlayerController.h"
#include "game/pooling/PoolManager.h"
#include "game/services/audio/AudioController.h"
#include "game/world/CameraFollow.h"

namespace game {
namespace {
constexpr float kBlinkStep = 0.1f;  // seconds each half of a blink or flicker lasts

// The enemy's body lies wholly beyond the right edge of the view: only a shot reaches it there.
bool BeyondTheView(const engine::SpriteRenderer& sprite) {
  const CameraFollow* camera = CameraFollow::Instance.get();
  const auto body = sprite.gameObject().GetComponent<engine::Collider2D>();
  return camera && body && body->bounds().min().x > camera->RightLimit();
}
}  // namespace

void EnemyBase::ApplyDamage(float damage) {
  if (!_canBeDamaged) return;
  CurrentHealth -= damage;
  StartCoroutine(ApplyDamageEffect());
}

void EnemyBase::SetScale(engine::Vector3 scale) { transform().SetLocalScale(scale); }
engine::Vector3 EnemyBase::Scale() const { return transform().localScale(); }

PlayerController& EnemyBase::playerTarget() {
  if (!_playerTarget) {
    engine::Ref<engine::GameObject> player = world().FindWithTag("Player");
    if (!player)
      throw engine::MissingReferenceError("'" + gameObject().path() +
                                          "' found no object tagged \"Player\" to chase");
    _playerTarget = player->GetComponent<PlayerController>();
  }
  return *_playerTarget;
}

void EnemyBase::OnEnable() {
  _canBeDamaged = true;
  CurrentHealth = Health;
  StartCoroutine(HandleState());
}

engine::Routine EnemyBase::HandleState() {
  while (true) co_await StateRoutine();
}

engine::Routine EnemyBase::ApplyDamageEffect() { return DamageReaction(Reaction()); }

engine::Routine EnemyBase::DamageReaction(DamageReactionKind kind) {
  // Like the player's hit: a scene without camera follower or audio object only misses those.
  if (CameraFollow* camera = CameraFollow::Instance.get()) camera->ShakeCamera();
  PoolManager::Instance()
      ->GetPrefabPool(damageParticleKey)
      .Spawn(damageParticlePosition->transform().position(), 0);
  if (auto audio = AudioController::Instance()) audio->PlayOneShotSoundEffect(kind.hitSound);
  float start = GameTime();
  _canBeDamaged = false;
  if (!(CurrentHealth > 0)) EnterDyingState();
  // An addition: a kill beyond the view's edge hides the enemy at once, so no wreck blinks in at
  // the edge and vanishes as the street scrolls to it.
  if (IsDying() && BeyondTheView(*mySpriteRenderer)) {
    mySpriteRenderer->SetEnabled(false);
    co_return;
  }
  // An addition, the fewer-flashes assist: no hit flash, and the dying blink becomes a fade out.
  const bool fewerFlashes = Assists::Current().fewerFlashes;
  if (fewerFlashes) co_await engine::WaitForSeconds(_intermittentTime);
  while (!fewerFlashes && GameTime() <= start + _intermittentTime) {
    mySpriteRenderer->material = damagedMaterial;
    co_await engine::WaitForSeconds(kBlinkStep);
    mySpriteRenderer->material = normalMaterial;
    co_await engine::WaitForSeconds(kBlinkStep);
  }
  if (!IsDying()) {
    _canBeDamaged = true;
    co_return;
  }
  start = GameTime();
  if (fewerFlashes) {
    engine::Color& color = mySpriteRenderer->color;
    const float alpha = color.a;
    while (GameTime() <= start + dieTime) {
      color.a = alpha * (dieTime > 0 ? 1 - (GameTime() - start) / dieTime : 0);
      co_await engine::NextFrame();
    }
    // Hidden as the blink leaves it, with its colour back for the next time it is spawned.
    mySpriteRenderer->SetEnabled(false);
    color.a = alpha;
    co_return;
  }
  while (true) {
    mySpriteRenderer->SetEnabled(false);
    if (GameTime() > start + dieTime) co_return;  // stays hidden until the group is taken back
    co_await engine::WaitForSeconds(kBlinkStep);
    mySpriteRenderer->SetEnabled(true);
    co_await engine::WaitForSeconds(kBlinkStep);
  }
}

float EnemyBase::SteerTowards(float target, float acceleration) {
  // The game:: prefix is needed: the unqualified name would find this member, which hides the free
  // function.
  return game::SteerTowards(*myCharacterController, target, acceleration, DeltaTime());
}

void EnemyBase::SetSpeedFloat(float v) { myAnimator->SetFloat(HorizontalSpeedAnimatorName, v); }

void EnemyBase::StopMoving() {
  myCharacterController->SetForce({0, 0});
  myCharacterController->SetEnabled(false);
}

float EnemyBase::DistanceToPlayer() {
  const engine::Vector3 a = transform().position();
  const engine::Vector3 b = playerTarget().transform().position();
  return engine::Vector2::Distance({a.x, a.y}, {b.x, b.y});
}

void EnemyBase::HurtIfPlayer(engine::Collider2D& other) {
  if (IsDying() || !other.gameObject().CompareTag("Player")) return;
  engine::Ref<PlayerController> player = other.gameObject().GetComponent<PlayerController>();
  if (player->CanBeDamaged()) {
    HurtRecord& record = world().Service<HurtRecord>();
    record.cause = Kind();
    if (record.firstHitAt < 0) record.firstHitAt = GameTime();
    if (record.onScreenFor) record.lastSeenFor = record.onScreenFor(gameObject());
  }
  player->ApplyDamage(AttackDamage);
}

float EnemyBase::GameTime() const { return engine::Time::time(); }
float EnemyBase::DeltaTime() const { return engine::Time::deltaTime(); }

}  // namespace game

/*
 * Gives the enemy classes and their members string names in the engine's registry, so that they
 * can be reached by name as well as from C++. The bouncer, the helicopter and the truck first take
 * the fields shared through EnemyBase and then add their own; the other types list theirs
 * directly. A string is independent of the member it points to: renaming the C++ member leaves the
 * registered name as it was. Members without an entry, such as the spawner's spawnedObjects and
 * elapsedTime, are running state that only code sets.
 */
#include "game/enemies/EnemyTypes.h"

#include "engine/core/data/Registry.h"
#include "game/enemies/BouncerController.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HelicopterColliderController.h"
#include "game/enemies/HelicopterController.h"
#include "game/enemies/KameAttack.h"
#include "game/enemies/MotorbikeController.h"
#include "game/enemies/ParticleEffect.h"
#include "game/enemies/TruckController.h"
#include "game/enemies/TruckRoof.h"

namespace game {

// The fields every enemy shares, added to the builder of each enemy type.
template <class T>
void RegisterEnemyBaseFields(engine::Registry::Builder<T>& b) {
  // Adds to the caller's builder by reference, so the caller goes on with the same builder for its
  // own fields. The pointers are to members of EnemyBase, so T has to derive from it.
  b.Field("_canBeDamaged", &EnemyBase::_canBeDamaged)
      .Field("_intermittentTime", &EnemyBase::_intermittentTime)
      .Field("normalMaterial", &EnemyBase::normalMaterial)
      .Field("damagedMaterial", &EnemyBase::damagedMaterial)
      .Field("HorizontalSpeed", &EnemyBase::HorizontalSpeed)
      .Field("AttackDamage", &EnemyBase::AttackDamage)
      .Field("Health", &EnemyBase::Health)
      .Field("CurrentHealth", &EnemyBase::CurrentHealth)
      .Field("mySpriteRenderer", &EnemyBase::mySpriteRenderer)
      .Field("myAnimator", &EnemyBase::myAnimator)
      .Field("myCharacterController", &EnemyBase::myCharacterController)
      .Field("facingRightScale", &EnemyBase::facingRightScale)
      .Field("facingLeftScale", &EnemyBase::facingLeftScale)
      .Field("HorizontalSpeedAnimatorName", &EnemyBase::HorizontalSpeedAnimatorName)
      .Field("VerticalSpeedAnimatorName", &EnemyBase::VerticalSpeedAnimatorName);
}

void RegisterEnemyTypes(engine::Registry& registry) {
  // The state enums come with tables of their value names and are registered ahead of the
  // components whose `state` fields use them.
  registry.Enum("BouncerState", kBouncerStateNames);
  registry.Enum("HelicopterState", kHelicopterStateNames);
  registry.Enum("TruckStates", kTruckStatesNames);
  {
    using B = BouncerController;
    auto builder = registry.Component<B>("BouncerController");
    // The builder needs a name here because the helper takes a non-const reference, which cannot
    // bind to a temporary.
    RegisterEnemyBaseFields(builder);
    builder.Field("state", &B::state)
        .Field("TacklingSpeed", &B::TacklingSpeed)
        .Field("followDistance", &B::followDistance)
        .Field("endfollowingDistance", &B::endfollowingDistance)
        .Field("tacklingDistance", &B::tacklingDistance)
        .Field("dieTime", &B::dieTime)
        .Field("horizontalDirection", &B::horizontalDirection)
        .Field("normalCollider", &B::normalCollider)
        .Field("tackleCollider", &B::tackleCollider)
        .Field("damageParticleKey", &B::damageParticleKey)
        .Field("damageParticlePosition", &B::damageParticlePosition);
  }
  {
    using H = HelicopterController;
    auto builder = registry.Component<H>("HelicopterController");
    RegisterEnemyBaseFields(builder);
    // Starting values for `state` and `horizontalDirection` do not last: OnEnable sets the state
    // to Showing, and Showing sets the direction to 1. CurrentHealth is likewise refilled from
    // Health on each enable.
    builder.Field("state", &H::state)
        .Field("timeToAttack", &H::timeToAttack)
        .Field("horizontalDirection", &H::horizontalDirection)
        .Field("helicopterBody", &H::helicopterBody)
        .Field("viewportPointForSpawnPosition", &H::viewportPointForSpawnPosition)
        .Field("helicopterAudioSource", &H::helicopterAudioSource)
        .Field("attackHeight", &H::attackHeight)
        .Field("viewportPointForAttackPosition", &H::viewportPointForAttackPosition)
        .Field("dieTime", &H::dieTime)
        .Field("damageParticleKey", &H::damageParticleKey)
        .Field("damageParticlePosition", &H::damageParticlePosition)
        .Field("warningSign", &H::warningSign)
        .Field("warningTime", &H::warningTime)
        .Field("warningViewportX", &H::warningViewportX)
        .Field("warningBlink", &H::warningBlink);
  }
  // This link has to be set, since the hit zone forwards damage and contacts through it without
  // checking it.
  registry.Component<HelicopterColliderController>("HelicopterColliderController")
      .Field("helicopterController", &HelicopterColliderController::helicopterController);
  {
    using T = TruckController;
    auto builder = registry.Component<T>("TruckController");
    RegisterEnemyBaseFields(builder);
    // The direction, `dieTime` and the damage particle fields are inherited, not declared in
    // TruckController, yet they are listed per type and not in the shared helper. A new enemy type
    // that calls only the helper would not have them registered.
    builder.Field("state", &T::state)
        .Field("myRoof", &T::myRoof)
        .Field("followDistance", &T::followDistance)
        .Field("endfollowingDistance", &T::endfollowingDistance)
        .Field("horizontalDirection", &T::horizontalDirection)
        .Field("dieTime", &T::dieTime)
        .Field("damageParticleKey", &T::damageParticleKey)
        .Field("damageParticlePosition", &T::damageParticlePosition);
  }
  // Registered by name alone: the truck hands the roof its speed and switches it on and off while
  // running.
  registry.Component<TruckRoof>("TruckRoof");
  {
    using M = MotorbikeController;
    // MotorbikeController is a plain Behaviour, not an EnemyBase, so the shared helper cannot be
    // used and its mover is listed here.
    registry.Component<M>("MotorbikeController")
        .Field("myCharacterController", &M::myCharacterController)
        .Field("speed", &M::speed)
        .Field("despawnTime", &M::despawnTime)
        .Field("spawnedTime", &M::spawnedTime);
  }
  {
    // The registered spelling is `_lenght`, the same as the member's; data has to use exactly
    // that.
    registry.Component<EnemyGroup>("EnemyGroup")
        .Field("_spawnHeight", &EnemyGroup::_spawnHeight)
        .Field("_lenght", &EnemyGroup::_lenght)
        .Field("elements", &EnemyGroup::elements);
  }
  {
    // A record, not a component: the spawner holds these rows by value in `difficultyBlocks`, and
    // they sit on no object of their own.
    registry.Record<DifficultyBlock>("DifficultyBlock")
        .Field("difficultyName", &DifficultyBlock::difficultyName)
        .Field("scoreForDifficulty", &DifficultyBlock::scoreForDifficulty)
        .Field("spawnLandedRange", &DifficultyBlock::spawnLandedRange)
        .Field("landedEnemies", &DifficultyBlock::landedEnemies)
        .Field("spawnAerialRange", &DifficultyBlock::spawnAerialRange)
        .Field("airEnemies", &DifficultyBlock::airEnemies);
    using S = EnemySpawner;
    // AtLeast(0) belongs to the field just before it, so it bounds `spawnDistance` and not
    // `despawnDistance`; keep the two together when adding fields. CheckTable receives the whole
    // spawner, which lets it test rules that span several fields or rows.
    registry.Component<S>("EnemySpawner")
        .Field("difficultyBlocks", &S::difficultyBlocks)
        .Field("defaultScenary", &S::defaultScenary)
        .Field("spawnDistance", &S::spawnDistance)
        .AtLeast(0)
        .Field("despawnDistance", &S::despawnDistance)
        .Validate(&S::CheckTable);
  }
  {
    registry.Component<KameAttack>("KameAttack")
        .Field("speed", &KameAttack::speed)
        .Field("particleKey", &KameAttack::particleKey)
        .Field("moveDirection", &KameAttack::moveDirection)
        .Field("lifeTime", &KameAttack::lifeTime);
  }
  {
    // Despawn is registered as an operation so that it can be called by name, as an animation
    // event does.
    registry.Component<ParticleEffect>("ParticleEffect")
        .Field("particleKey", &ParticleEffect::particleKey)
        .Field("hasLifeTime", &ParticleEffect::hasLifeTime)
        .Field("lifeTime", &ParticleEffect::lifeTime)
        .Operation("Despawn", &ParticleEffect::Despawn);
  }
}

}  // namespace game

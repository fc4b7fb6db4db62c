// What the bouncer, helicopter and truck share: health, the damage acceptance rule, the short
// invulnerability after a hit, the hit-blink materials, the two facing scales, the animator
// parameter names, the hit effect, the death flicker and the player they chase (found by its
// "Player" tag).
//
// A hit takes health and starts the enemy's damage reaction on the enemy itself; the reaction is
// one routine for every enemy (DamageReaction), given what differs between them. Each enemy runs
// one state routine: the routine of its current state (StateRoutine), again and again, so a state
// change made during a frame takes effect on the next one. Deactivating the enemy stops it where
// it stands; activating it resets health and CanBeDamaged and starts the state routine.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/data/Asset.h"
#include "engine/core/data/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/IInteractuableCharacter.h"
#include "game/motion/CharacterController2D.h"

namespace game {

class PlayerController;

// What differs between the enemies' damage reactions.
struct DamageReactionKind {
  const char* hitSound;  // clip name of the audio controller's playlist
};

class EnemyBase : public engine::Behaviour, public IInteractuableCharacter {
 public:
  template <class T>  // registers the protected base fields too
  friend void RegisterEnemyBaseFields(engine::Registry::Builder<T>& b);

 protected:
  bool _canBeDamaged = true;
  float _intermittentTime = 0.2f;  // seconds

 public:
  engine::AssetRef<engine::Material> normalMaterial;
  engine::AssetRef<engine::Material> damagedMaterial;
  float HorizontalSpeed = 0;  // units/s
  float AttackDamage = 10;    // hit points dealt to the player on contact
  float Health = 1;           // hit points
  float CurrentHealth = 0;    // hit points; Health again at every activation
  engine::Ref<engine::SpriteRenderer> mySpriteRenderer;
  engine::Ref<engine::Animator> myAnimator;
  engine::Ref<CharacterController2D> myCharacterController;
  engine::Vector3 facingRightScale{1, 1, 1};  // local scale, a factor per axis
  engine::Vector3 facingLeftScale{-1, 1, 1};  // local scale, a factor per axis
  float horizontalDirection = 0;              // -1 left, +1 right, 0 before any move
  float dieTime = 0.7f;                       // seconds of the death flicker
  std::string damageParticleKey;              // pool spawned where a hit lands
  engine::Ref<engine::GameObject> damageParticlePosition;

 private:
  engine::Ref<PlayerController> _playerTarget;

 public:
  std::string HorizontalSpeedAnimatorName = "horizontal_speed";
  std::string VerticalSpeedAnimatorName = "vertical_speed";

  // --- damage contract ---
  // Ignored entirely while CanBeDamaged is false; otherwise the reaction decides about death.
  void ApplyDamage(float damage) override;
  bool CanBeDamaged() const override { return _canBeDamaged; }
  void SetCanBeDamaged(bool value) override { _canBeDamaged = value; }
  float IntermittentTime() const override { return _intermittentTime; }
  void SetIntermittentTime(float value) override { _intermittentTime = value; }
  // The enemy's damage reaction: DamageReaction with its own kind.
  engine::Routine ApplyDamageEffect();
  // The local scale of the enemy's own transform (the helicopter's body instead).
  virtual void SetScale(engine::Vector3 scale);
  virtual engine::Vector3 Scale() const;

  // The PlayerController of the object tagged "Player", searched again while none is cached.
  // engine::MissingReferenceError when there is none.
  PlayerController& playerTarget();
  // A contact: hurts the player with AttackDamage when `other` is tagged "Player" and the enemy
  // is not dying.
  void HurtIfPlayer(engine::Collider2D& other);

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { HurtIfPlayer(other); }

 protected:
  // Shake, hit effect, sound, then the invulnerable blink; a killed enemy then flickers for
  // `dieTime` and stays hidden. The part before the first wait runs inside ApplyDamage.
  engine::Routine DamageReaction(DamageReactionKind kind);
  virtual DamageReactionKind Reaction() const = 0;
  // The routine of the current state; it returns once the state has changed.
  virtual engine::Routine StateRoutine() = 0;
  // StateRoutine after StateRoutine for as long as the enemy is active.
  engine::Routine HandleState();
  virtual void EnterDyingState() = 0;
  virtual bool IsDying() const = 0;
  // The enemy's kind as the summary names a cause of death ("bouncer").
  virtual const char* Kind() const = 0;

  // Brings the mover's horizontal speed towards `target` at `acceleration` (per second), sets it
  // as the mover's horizontal force and returns it.
  float SteerTowards(float target, float acceleration);
  // The horizontal speed the animator shows.
  void SetSpeedFloat(float v);
  // Zero force in both axes and the mover disabled: what every death does.
  void StopMoving();
  // Distance in the x-y plane to the player.
  float DistanceToPlayer();
  float GameTime() const;
  float DeltaTime() const;
};

}  // namespace game

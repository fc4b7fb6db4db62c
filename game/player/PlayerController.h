// The player's character: every frame it samples its input state, steers its character mover to
// run, jump and cut a jump short, starts the charged attack and feeds the animator. Animation
// events end the attack, spawn the charge and shot effects from the pools "kameCharge" and
// "kameAttack" and report the end of the death animation. It is hurt through the damage contract,
// blinks while briefly invulnerable, and raises the static OnPlayerDeath once when it dies.
//
// The object carries the tag "Player"; enemies hurt it with ApplyDamage and find it by that tag.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/data/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/IInteractuableCharacter.h"
#include "game/core/RunEvents.h"
#include "game/motion/CharacterController2D.h"
#include "game/player/PlayerInputState.h"
#include "game/player/PlayerState.h"

namespace engine {
class Registry;
class World;
}  // namespace engine

namespace game {

class PlayerController : public engine::Behaviour, public IInteractuableCharacter {
 public:
  friend void RegisterPlayerTypes(engine::Registry& registry);  // the designer fields are private
  // The PlayerController of the active object tagged "Player", or null.
  static engine::Ref<PlayerController> FindTagged(engine::World& world);

 private:
  bool _canBeDamaged = true;
  float _intermittentTime = 0.2f;  // seconds

 public:
  engine::AssetRef<engine::Material> normalMaterial;
  engine::AssetRef<engine::Material> damagedMaterial;
  // Raised once when the player dies; subscribers remove their handler when destroyed. The run's
  // own event (core/RunEvents.h), so that the game flow below hears it without knowing the player.
  inline static engine::Event<>& OnPlayerDeath = RunEvents::PlayerDeath;
  // An addition: raised when an attack is asked for while it cannot start (the HUD's cue).
  engine::Event<> OnAttackRefused;
  float HorizontalSpeed = 0;  // units/s, the run speed
  float JumpSpeed = 0;        // launch speed is sqrt(JumpSpeed * |gravity|)
  float Health = 100;
  float CurrentHealth = 0;  // Health from the first frame on
  PlayerState state = PlayerState::Idle;
  engine::Ref<engine::GameObject> kameChargePosition;
  engine::Ref<engine::GameObject> kameAttackPosition;
  bool startedCharging = false;
  bool canSpawnAttack = false;
  engine::Ref<engine::SpriteRenderer> mySpriteRenderer;
  engine::Ref<engine::Animator> myAnimator;
  engine::Ref<PlayerInputState> inputState;
  engine::Ref<CharacterController2D> myCharacterController;
  engine::Vector3 facingRightScale{1, 1, 1};
  engine::Vector3 facingLeftScale{-1, 1, 1};
  float attackDelay = 5;       // seconds between two attacks
  float lastAttackTime = -20;  // game seconds
  float jumpMinTime = 1;       // seconds after take-off before a jump can be cut
  float lastJumpTime = -20;    // game seconds
  // An addition: a press this long before landing still jumps on landing (0: none).
  float jumpBufferTime = 0;  // seconds
  // An addition: this long after running off the ground or a roof a jump is still taken (0: none).
  float coyoteTime = 0;  // seconds
  // An addition: false makes a held jump control jump once; the next jump needs a new press (a
  // press in the air still jumps on landing). True keeps jumping again on every landing.
  bool jumpAgainWhileHeld = true;
  float dieSpeedOffTime = 1;  // seconds over which the run fades out after death
  float dieTime = 0;          // game seconds
  std::string HorozontalSpeedAnimatorName = "horizontal_speed";
  std::string VerticalSpeedAnimatorName = "vertical_speed";
  std::string GroundedAnimatorName = "grounded";
  std::string DiedAnimatorName = "died";
  std::string AttackingAnimationName = "attacking";
  std::string KameChargePrefabKey = "kameCharge";
  std::string KameAttackPrefabKey = "kameAttack";
  engine::Ref<engine::GameObject> spawnedChargeParticle;
  engine::Ref<engine::GameObject> spawnedAttackParticle;

  // --- damage contract ---
  void ApplyDamage(float damage) override;
  bool CanBeDamaged() const override { return _canBeDamaged; }
  void SetCanBeDamaged(bool value) override { _canBeDamaged = value; }
  float IntermittentTime() const override { return _intermittentTime; }
  void SetIntermittentTime(float value) override { _intermittentTime = value; }

  // --- derived ---
  bool CanJump() const;
  float StopJumpSpeed() const;  // gravity / -12: 1.25 with the default gravity
  bool CanStopJumping() const;
  bool CanAttack() const;
  float Cooldown() const;  // 0 right after an attack .. 1 ready
  engine::Vector3 Scale() const;
  void SetScale(engine::Vector3 scale);

  void Jump();
  void StopJump();
  void Attack();

  // --- animation events ---
  void OnStartIdleAnimation();
  void OnStartRunningAnimation();
  void OnStartChargeAnimation();
  void OnStartShotAnimation();
  void OnFinishDyingAnimation();

  void Start() override;
  void Update() override;

 private:
  // Logs, once, every required reference the data left unset; false (and disabled) when one
  // the frame step needs is among them.
  bool ReportMissingReferences();
  void HorizontalMovement();
  void VerticalMovement();
  // Whether to jump now rather than cut the jump: the control held, or (an addition) a fresh
  // press released before a jump could be taken.
  bool WantsJump();
  bool InCoyoteGrace() const;
  // The jump buffer and edge grace in force: the fields, or (an addition) the forgiving-jump
  // assist's longer times.
  float JumpBufferTime() const;
  float EdgeGraceTime() const;
  void Actions();
  // Shakes the camera, makes the player invulnerable and blinks it; the part up to the first
  // wait runs inside ApplyDamage, so a death is raised before ApplyDamage returns.
  engine::Routine Damaged();
  void PlaySound(const std::string& name);
  float GameTime() const;
  float DeltaTime() const;

  bool jumpWasPressed_ = false;
  float lastJumpPressTime_ = -20;  // game seconds of the last press of the jump control
  float lastGroundedTime_ = -20;   // game seconds the mover last stood on something
  bool forgivingJump_ = false;     // an addition: the assist, followed as it changes
  engine::Subscription assistsChanged_;
};

}  // namespace game

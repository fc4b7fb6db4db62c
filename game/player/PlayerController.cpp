/*
 * Runs the player as a small state machine whose state field decides what each frame step may do.
 * Update samples the input first, then moves sideways, then handles jumping, then attacks, and the
 * later steps rely on the state the earlier ones have just set. Cooldowns, jump grace and the
 * death fade are stored as game-time stamps and compared with the current time, so nothing counts
 * down. Animation callbacks bring an attack to its end, and a coroutine runs each hit beside the
 * frame steps.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Assists.h"
#include "game/pooling/PoolManager.h"
#include "game/services/audio/AudioController.h"
#include "game/world/CameraFollow.h"

namespace game {
namespace {

constexpr float kBlinkStep = 0.1f;  // seconds each look of the hit blink is shown

using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

}  // namespace

engine::Ref<PlayerController> PlayerController::FindTagged(engine::World& world) {
  const engine::Ref<engine::GameObject> player = world.FindWithTag("Player");
  return player ? player->GetComponent<PlayerController>() : nullptr;
}

float PlayerController::GameTime() const { return engine::Time::time(); }
float PlayerController::DeltaTime() const { return engine::Time::deltaTime(); }

bool PlayerController::CanJump() const {
  // Being on the ground is not enough: a player without horizontal input is Idle and cannot jump.
  return state != PlayerState::Dying && myCharacterController->State().IsGrounded() &&
         state == PlayerState::Running;
}

bool PlayerController::InCoyoteGrace() const {
  // Running off an edge keeps the state Running while falling; a jump taken since ends it.
  const float grace = EdgeGraceTime();
  // The last ground contact must be later than the last jump. In the take-off frame both stamps
  // are equal, so the strict comparison refuses a second jump in the air.
  return grace > 0 && state == PlayerState::Running && lastJumpTime < lastGroundedTime_ &&
         GameTime() <= lastGroundedTime_ + grace;
}

float PlayerController::JumpBufferTime() const {
  // Taking the larger value means the assist can lengthen a designer's time but not shorten it.
  return forgivingJump_ ? std::max(jumpBufferTime, kForgivingJumpBuffer) : jumpBufferTime;
}

float PlayerController::EdgeGraceTime() const {
  return forgivingJump_ ? std::max(coyoteTime, kForgivingEdgeGrace) : coyoteTime;
}

float PlayerController::StopJumpSpeed() const {
  return myCharacterController->Parameters().Gravity / -12;
}

bool PlayerController::CanStopJumping() const {
  // The speed test keeps the cut from ever speeding up the player: with gravity -15 a rise of 6
  // drops to 1.25, while a rise of 1 or a fall is left alone.
  return state != PlayerState::Dying && GameTime() > lastJumpTime + jumpMinTime &&
         myCharacterController->Speed().y > StopJumpSpeed();
}

bool PlayerController::CanAttack() const {
  return state == PlayerState::Running && GameTime() > lastAttackTime + attackDelay;
}

float PlayerController::Cooldown() const {
  if (!(attackDelay > 0)) return 1;  // no cooldown at all; avoids a division by zero
  // For example, 2 seconds after an attack with a delay of 5 this gives 0.4.
  return Clamp01((GameTime() - lastAttackTime) / attackDelay);
}

engine::Vector3 PlayerController::Scale() const { return transform().localScale(); }
void PlayerController::SetScale(engine::Vector3 scale) { transform().SetLocalScale(scale); }

void PlayerController::Start() {
  CurrentHealth = Health;
  forgivingJump_ = Assists::Current().forgivingJump;
  assistsChanged_ =
      Assists::OnChanged().Subscribe([this] { forgivingJump_ = Assists::Current().forgivingJump; });
  if (!ReportMissingReferences()) return;
  myAnimator->SetBool(DiedAnimatorName, false);
}

bool PlayerController::ReportMissingReferences() {
  std::string missing;
  auto note = [&missing](bool present, const char* name) {
    if (!present) missing += missing.empty() ? name : std::string(", ") + name;
  };
  note(bool(inputState), "inputState");
  note(bool(myCharacterController), "myCharacterController");
  note(bool(myAnimator), "myAnimator");
  // Taken before the remaining checks, so only the first three references can disable the player;
  // the others are logged and play goes on.
  const bool canRun = missing.empty();
  note(bool(mySpriteRenderer), "mySpriteRenderer");
  note(bool(kameChargePosition), "kameChargePosition");
  note(bool(kameAttackPosition), "kameAttackPosition");
  note(bool(normalMaterial), "normalMaterial");
  note(bool(damagedMaterial), "damagedMaterial");
  if (missing.empty()) return true;
  engine::Log::Error("PlayerController on '{}': missing {}{}", gameObject().path(), missing,
                     canRun ? "" : "; the player stays still");
  // Without these every frame would fail the same way.
  if (!canRun) SetEnabled(false);
  return canRun;
}

void PlayerController::Update() {
  inputState->HandleUpdateState();
  HorizontalMovement();
  VerticalMovement();
  Actions();
}

void PlayerController::HorizontalMovement() {
  // The sideways force is left alone here because Actions holds it at zero during an attack.
  if (state == PlayerState::Attacking) return;
  CharacterController2D& mover = *myCharacterController;
  float s = inputState->HorizontalSpeed();
  // Input below 0.1 counts as none. Only Idle and Running are swapped here, so a jump or death is
  // not overwritten.
  if (std::abs(s) < 0.1f) {
    s = 0;
    if (state == PlayerState::Running) state = PlayerState::Idle;
  } else {
    if (state == PlayerState::Idle) state = PlayerState::Running;
    SetScale(s > 0 ? facingRightScale : facingLeftScale);
  }
  const CharacterControllerParameters& parameters = mover.Parameters();
  const float rate = mover.State().IsGrounded() || mover.State().UsingConstantMovement
                         ? parameters.SpeedAccelerationOnGround
                         : parameters.SpeedAccelerationInAir;
  const float dt = DeltaTime();
  // Moves part of the way to the target speed: from 2 towards 6 at rate 10 and a 0.02 s frame the
  // factor is 0.2, giving 2.8.
  float v = Lerp(mover.Speed().x, s * HorizontalSpeed, rate * dt);
  const float f = mover.Friction();
  // Friction above 1 divides the speed, so 2.8 with friction 2 becomes 1.4. Between 0 and 1 it
  // weakens the change instead: friction 0.5 in the same frame moves only a tenth of the way, from
  // 2 to 2.08. Exactly 0 or 1 changes nothing.
  if (f > 1)
    v = v / f;
  else if (f > 0 && f < 1)
    v = Lerp(mover.Speed().x, v, dt * f * 10);
  float k = 1;
  if (state == PlayerState::Dying) {
    // A zero fade time stops at once instead of dividing by zero.
    const float progress = dieSpeedOffTime > 0 ? (GameTime() - dieTime) / dieSpeedOffTime : 1;
    k = Clamp01(Lerp(1, 0, progress));
  }
  mover.SetHorizontalForce(v * k);
  myAnimator->SetFloat(HorozontalSpeedAnimatorName, v * k);
}

bool PlayerController::WantsJump() {
  const bool pressed = inputState->JumpButtonPressed();
  // Only a new press is stamped; holding the control does not keep the buffer fresh.
  if (pressed && !jumpWasPressed_) lastJumpPressTime_ = GameTime();
  jumpWasPressed_ = pressed;
  if (pressed) return true;
  // A press released before landing still jumps while it is fresh, once; until a jump can be
  // taken the release cuts the rise as usual.
  const float buffer = JumpBufferTime();
  // A jump uses up its press, because lastJumpTime is then no longer earlier than the press. With
  // a buffer of 0.15, a press at 5.00 is good until 5.15.
  const bool buffered =
      buffer > 0 && lastJumpPressTime_ > lastJumpTime && GameTime() <= lastJumpPressTime_ + buffer;
  return buffered && (CanJump() || InCoyoteGrace());
}

void PlayerController::VerticalMovement() {
  const CharacterController2D& mover = *myCharacterController;
  // Must come before WantsJump, which reads this stamp through InCoyoteGrace.
  if (mover.State().IsGrounded()) lastGroundedTime_ = GameTime();
  // Held on after its own jump, a press only keeps the rise going unless it may jump again.
  if (!WantsJump())
    StopJump();
  else if (jumpAgainWhileHeld || lastJumpPressTime_ > lastJumpTime)
    Jump();
  const bool grounded = mover.State().IsGrounded();
  // Landing passes through Idle. HorizontalMovement turns that into Running in the next frame if
  // there is input, and only then does CanJump hold again.
  if (state == PlayerState::Jumping && grounded)
    state = PlayerState::Idle;
  else if (state == PlayerState::Running && !grounded && !mover.State().IsFalling)
    state = PlayerState::Jumping;
  myAnimator->SetFloat(VerticalSpeedAnimatorName, mover.Speed().y);
  myAnimator->SetBool(GroundedAnimatorName, mover.State().IsCollidingBelow);
}

void PlayerController::Actions() {
  if (inputState->AttackButtonDown()) {
    if (CanAttack())
      Attack();
    else
      OnAttackRefused.Raise();
  }
  // HorizontalMovement has already set a force this frame, so an attack that has just begun needs
  // this to stop the player at once.
  if (state == PlayerState::Attacking) myCharacterController->SetHorizontalForce(0);
}

void PlayerController::Jump() {
  if (!CanJump() && !InCoyoteGrace()) return;
  CharacterController2D& mover = *myCharacterController;
  // JumpSpeed is not itself a speed: 2.4 with gravity -15 launches at sqrt(36) = 6. The state is
  // left for VerticalMovement to change once the mover is off the ground.
  mover.SetVerticalForce(std::sqrt(JumpSpeed * std::abs(mover.Parameters().Gravity)));
  lastJumpTime = GameTime();
  PlaySound("");
}

void PlayerController::StopJump() {
  if (!CanStopJumping()) return;
  myCharacterController->SetVerticalForce(StopJumpSpeed());
}

void PlayerController::Attack() {
  if (state != PlayerState::Running || !(GameTime() > lastAttackTime + attackDelay)) return;
  // These two flags allow one charge effect and one shot per attack, however often the animation
  // events repeat.
  startedCharging = false;
  canSpawnAttack = true;
  myAnimator->SetTrigger(AttackingAnimationName);
  state = PlayerState::Attacking;
  lastAttackTime = GameTime();
}

void PlayerController::OnStartIdleAnimation() {
  // The frame steps do not leave Attacking by themselves, so this callback or the running one has
  // to end the attack.
  if (state == PlayerState::Attacking) state = PlayerState::Idle;
}

void PlayerController::OnStartRunningAnimation() {
  if (state == PlayerState::Attacking) state = PlayerState::Running;
}

void PlayerController::OnStartChargeAnimation() {
  if (state != PlayerState::Attacking || startedCharging) return;
  spawnedChargeParticle = PoolManager::Instance()
                              ->GetPrefabPool(KameChargePrefabKey)
                              .Spawn(kameChargePosition->transform().position(), 0);
  startedCharging = true;
  PlaySound("CHARGE");
}

void PlayerController::OnStartShotAnimation() {
  if (state != PlayerState::Attacking || !canSpawnAttack) return;
  PoolManager& pools = *PoolManager::Instance();
  pools.GetPrefabPool(KameChargePrefabKey).Despawn(spawnedChargeParticle);
  // The returned instance may be handed out again by its pool, so the handle must not be kept.
  spawnedChargeParticle = nullptr;
  spawnedAttackParticle =
      pools.GetPrefabPool(KameAttackPrefabKey).Spawn(kameAttackPosition->transform().position(), 0);
  canSpawnAttack = false;
  PlaySound("Shoot");
}

void PlayerController::OnFinishDyingAnimation() {
  if (state == PlayerState::Dying) engine::Log::Info("Player finished dying");
}

void PlayerController::ApplyDamage(float damage) {
  if (!_canBeDamaged) return;
  // Subtract before starting the coroutine, which checks CurrentHealth for death before its first
  // wait.
  CurrentHealth -= damage;
  StartCoroutine(Damaged());
  PlaySound("HURT");
}

engine::Routine PlayerController::Damaged() {
  // A scene without a camera follower still takes the hit; it only misses the shake.
  if (CameraFollow* camera = CameraFollow::Instance.get()) camera->ShakeCamera();
  const bool fewerFlashes = Assists::Current().fewerFlashes;
  const float start = GameTime();
  // Cleared before the death event, so a handler that applies damage again is ignored. After death
  // it is not set back here, which keeps later hits from raising the event again.
  _canBeDamaged = false;
  if (CurrentHealth <= 0) {
    state = PlayerState::Dying;
    myAnimator->SetBool(DiedAnimatorName, true);
    dieTime = GameTime();
    if (OnPlayerDeath.HasHandlers()) OnPlayerDeath.Raise();
  }
  if (fewerFlashes) {
    // An addition, the fewer-flashes assist: one slow fade instead of the blink, no flash.
    engine::Color& color = mySpriteRenderer->color;
    const float alpha = color.a;
    while (GameTime() <= start + _intermittentTime) {
      const float t = _intermittentTime > 0 ? (GameTime() - start) / _intermittentTime : 1;
      color.a = alpha * SlowBlinkAlpha(t);
      co_await engine::NextFrame();
    }
    color.a = alpha;
  }
  // Time is checked once per blink of two 0.1 s looks, so the invulnerable time is rounded up: 0.3
  // s takes two blinks, about 0.4 s. Each blink ends on the normal material.
  while (!fewerFlashes && GameTime() <= start + _intermittentTime) {
    mySpriteRenderer->material = damagedMaterial;
    co_await engine::WaitForSeconds(kBlinkStep);
    mySpriteRenderer->material = normalMaterial;
    co_await engine::WaitForSeconds(kBlinkStep);
  }
  if (state != PlayerState::Dying) _canBeDamaged = true;
}

void PlayerController::PlaySound(const std::string& name) {
  // Scenes without the audio object (tests, demos) play nothing.
  if (auto audio = AudioController::Instance()) audio->PlayOneShotSoundEffect(name);
}

}  // namespace game

// The air enemy. Each time its group is placed it ignores where: its body enters high up from a
// screen width left of the view and flies right for `timeToAttack` seconds, then jumps to the
// view's right edge at `attackHeight` and flies left through the player's path until it dies or
// its group is taken back. The body (sprite, hit collider, mover) is a separate object that this
// controller places and flips; HelicopterColliderController on it takes the hits and the contacts.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/HelicopterState.h"
#include "game/pooling/PoolKeys.h"

namespace game {

class HelicopterController : public EnemyBase {
 public:
  HelicopterState state = HelicopterState::Showing;
  float timeToAttack = 3;  // seconds of Showing before the attack
  engine::Ref<engine::GameObject> helicopterBody;
  // Viewport x and y (fractions of the view) and z (distance from the camera).
  engine::Vector3 viewportPointForSpawnPosition{-1, 0.8f, 0};
  engine::Ref<engine::AudioSource> helicopterAudioSource;
  float attackHeight = -2.37f;                              // world y of the attack run
  engine::Vector3 viewportPointForAttackPosition{1, 0, 0};  // its world x and z start the run
  // An addition: a sign at the right edge, at the height of the low pass, for the last
  // `warningTime` seconds before the pass and until the helicopter comes into view (0: none).
  engine::Ref<engine::GameObject> warningSign;
  float warningTime = 0;           // seconds
  float warningViewportX = 0.95f;  // viewport x of the sign
  float warningBlink = 0.25f;      // seconds of one blink of the sign

  HelicopterController() { damageParticleKey = PoolKeys::truck_explosion; }

  // The body's local scale.
  void SetScale(engine::Vector3 scale) override;
  engine::Vector3 Scale() const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  DamageReactionKind Reaction() const override { return {"explosion3"}; }
  engine::Routine StateRoutine() override;
  void EnterDyingState() override { state = HelicopterState::Dying; }
  bool IsDying() const override { return state == HelicopterState::Dying; }
  const char* Kind() const override { return "helicopter"; }

 private:
  engine::Routine Showing();
  engine::Routine Attacking();
  // Shows (blinking) or hides the warning sign; nothing without one.
  void ShowWarning(bool on);
  engine::Routine Dying();
};

}  // namespace game

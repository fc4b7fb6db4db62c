/*
 * Binds the names used in data to C++ members, so that scenes can set fields and call operations
 * on the player's types by name. Each block handles one group of types: Field exposes a value,
 * Operation a method. The strings are the contract with the data; a member can be renamed freely
 * as long as its string stays the same.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/data/Registry.h"
#include "game/player/AnimationEventHandler.h"
#include "game/player/AttackButtonController.h"
#include "game/player/HealthBarController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInputState.h"
#include "game/player/PlayerState.h"

namespace game {

void RegisterPlayerTypes(engine::Registry& registry) {
  // Takes its names from kPlayerStateNames, so a new state needs an entry there too.
  registry.Enum("PlayerState", kPlayerStateNames);
  {
    // Only operations are exposed, since the input values are rewritten at run time.
    // HandleUpdateState and UpdateState do the same sampling, and the player controller already
    // samples each frame, so a call through either name samples once more.
    registry.Component<PlayerInputState>("PlayerInputState")
        .Operation("SetJumpButtonStatePressed", &PlayerInputState::SetJumpButtonStatePressed)
        .Operation("RequestAttack", &PlayerInputState::RequestAttack)
        .Operation("HandleUpdateState", &PlayerInputState::HandleUpdateState)
        .Operation("UpdateState", &PlayerInputState::UpdateState);
  }
  {
    using P = PlayerController;
    // The first two fields are private and reachable only because PlayerController names this
    // function as a friend. Run-time values such as CurrentHealth, state and the time stamps are
    // left out; Start fills CurrentHealth from Health. The operations check the state or their own
    // flags first, so a call by name at the wrong moment, such as Jump in mid-air outside the edge
    // grace, has no effect.
    registry.Component<PlayerController>("PlayerController")
        .Field("_canBeDamaged", &P::_canBeDamaged)
        .Field("_intermittentTime", &P::_intermittentTime)
        .Field("normalMaterial", &P::normalMaterial)
        .Field("damagedMaterial", &P::damagedMaterial)
        .Field("HorizontalSpeed", &P::HorizontalSpeed)
        .Field("JumpSpeed", &P::JumpSpeed)
        .Field("Health", &P::Health)
        .Field("kameChargePosition", &P::kameChargePosition)
        .Field("kameAttackPosition", &P::kameAttackPosition)
        .Field("mySpriteRenderer", &P::mySpriteRenderer)
        .Field("myAnimator", &P::myAnimator)
        .Field("inputState", &P::inputState)
        .Field("myCharacterController", &P::myCharacterController)
        .Field("facingRightScale", &P::facingRightScale)
        .Field("facingLeftScale", &P::facingLeftScale)
        .Field("attackDelay", &P::attackDelay)
        .Field("jumpMinTime", &P::jumpMinTime)
        .Field("jumpBufferTime", &P::jumpBufferTime)
        .Field("coyoteTime", &P::coyoteTime)
        .Field("jumpAgainWhileHeld", &P::jumpAgainWhileHeld)
        .Field("dieSpeedOffTime", &P::dieSpeedOffTime)
        .Field("HorozontalSpeedAnimatorName", &P::HorozontalSpeedAnimatorName)
        .Field("VerticalSpeedAnimatorName", &P::VerticalSpeedAnimatorName)
        .Field("GroundedAnimatorName", &P::GroundedAnimatorName)
        .Field("DiedAnimatorName", &P::DiedAnimatorName)
        .Field("AttackingAnimationName", &P::AttackingAnimationName)
        .Field("KameChargePrefabKey", &P::KameChargePrefabKey)
        .Field("KameAttackPrefabKey", &P::KameAttackPrefabKey)
        .Operation("ApplyDamage", &P::ApplyDamage)
        .Operation("Jump", &P::Jump)
        .Operation("StopJump", &P::StopJump)
        .Operation("Attack", &P::Attack)
        .Operation("OnStartIdleAnimation", &P::OnStartIdleAnimation)
        .Operation("OnStartRunningAnimation", &P::OnStartRunningAnimation)
        .Operation("OnStartChargeAnimation", &P::OnStartChargeAnimation)
        .Operation("OnStartShotAnimation", &P::OnStartShotAnimation)
        .Operation("OnFinishDyingAnimation", &P::OnFinishDyingAnimation);
  }
  {
    // Describes the name and call pair as a plain record, not a component.
    registry.Record<AnimationEventName>("AnimationEventName")
        .Field("eventName", &AnimationEventName::eventName)
        .Field("eventCall", &AnimationEventName::eventCall);
    registry.Component<AnimationEventHandler>("AnimationEventHandler")
        .Field("onStartAnimationEvent", &AnimationEventHandler::onStartAnimationEvent)
        .Field("onFinishAnimationEvent", &AnimationEventHandler::onFinishAnimationEvent)
        .Field("eventNames", &AnimationEventHandler::eventNames)
        .Operation("OnStartAnimation", &AnimationEventHandler::OnStartAnimation)
        .Operation("OnFinishAnimation", &AnimationEventHandler::OnFinishAnimation)
        .Operation("OnAnimationEventByName", &AnimationEventHandler::OnAnimationEventByName);
  }
  {
    registry.Component<AttackButtonController>("AttackButtonController")
        .Field("filler", &AttackButtonController::filler)
        .Field("attackButton", &AttackButtonController::attackButton)
        .Field("playerController", &AttackButtonController::playerController);
  }
  {
    using H = HealthBarController;
    // The delay and speed of the trail can be tuned in data, while the flag, time stamp and last
    // health that Update and FollowHealth share stay internal. playerController may be left unset,
    // as Start then looks it up by tag.
    registry.Component<HealthBarController>("HealthBarController")
        .Field("filler", &H::filler)
        .Field("redFiller", &H::redFiller)
        .Field("playerController", &H::playerController)
        .Field("changeHealthDelay", &H::changeHealthDelay)
        .Field("changeHealthAnimationSpeed", &H::changeHealthAnimationSpeed);
  }
}

}  // namespace game

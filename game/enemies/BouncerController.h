// The ground enemy: stands until the player comes near, runs left at it, switches to a faster
// tackle with its own hit box when close, and gives up once the player is far enough again.
// Touching the player hurts it.
#pragma once

#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/enemies/BouncerState.h"
#include "game/enemies/EnemyBase.h"

namespace game {

class BouncerController : public EnemyBase {
 public:
  BouncerState state = BouncerState::Idle;
  float TacklingSpeed = 0;         // units/s
  float followDistance = 5;        // units: closer than this, an idle bouncer starts running
  float endfollowingDistance = 5;  // units: from this far, a tackle ends
  float tacklingDistance = 2;      // units: closer than this, running turns into a tackle
  engine::Ref<engine::BoxCollider2D> normalCollider;
  engine::Ref<engine::BoxCollider2D> tackleCollider;

  void OnDisable() override;

 protected:
  DamageReactionKind Reaction() const override { return {"explosion2"}; }
  engine::Routine StateRoutine() override;
  void EnterDyingState() override { state = BouncerState::Dying; }
  bool IsDying() const override { return state == BouncerState::Dying; }
  const char* Kind() const override { return "bouncer"; }

 private:
  engine::Routine Idle();
  engine::Routine FollowingPlayer();
  engine::Routine Tackling();
  engine::Routine Dying();
};

}  // namespace game

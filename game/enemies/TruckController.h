// The heavy ground enemy: stands until the player comes near, then drives towards the player's
// side (keeping that direction) until the player is far away. Its body hurts the player; its roof
// (TruckRoof) is a moving platform the player can ride. A crash takes the roof away.
#pragma once

#include "engine/core/Routine.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/TruckRoof.h"
#include "game/enemies/TruckStates.h"

namespace game {

class TruckController : public EnemyBase {
 public:
  TruckStates state = TruckStates::Idle;
  engine::Ref<TruckRoof> myRoof;
  float followDistance = 5;         // units: closer than this, an idle truck starts driving
  float endfollowingDistance = 15;  // units: from this far, a driving truck stops

  void OnEnable() override;
  void OnDisable() override;

 protected:
  DamageReactionKind Reaction() const override { return {"explosion3"}; }
  engine::Routine StateRoutine() override;
  void EnterDyingState() override { state = TruckStates::Crashed; }
  bool IsDying() const override { return state == TruckStates::Crashed; }
  const char* Kind() const override { return "truck"; }

 private:
  engine::Routine Idle();
  engine::Routine FollowingPlayer();
  engine::Routine Crashed();
};

}  // namespace game

// The helicopter body's hit zone: carries the damage contract for the body's collider (the
// projectile finds it there) and forwards everything to its helicopter; a contact with the player
// hurts the player with the helicopter's AttackDamage.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/IInteractuableCharacter.h"
#include "game/enemies/HelicopterController.h"

namespace game {

class HelicopterColliderController : public engine::Behaviour, public IInteractuableCharacter {
 public:
  engine::Ref<HelicopterController> helicopterController;

  void ApplyDamage(float damage) override { helicopterController->ApplyDamage(damage); }
  bool CanBeDamaged() const override { return helicopterController->CanBeDamaged(); }
  void SetCanBeDamaged(bool value) override { helicopterController->SetCanBeDamaged(value); }
  float IntermittentTime() const override { return helicopterController->IntermittentTime(); }
  void SetIntermittentTime(float value) override {
    helicopterController->SetIntermittentTime(value);
  }

  void OnTriggerEnter2D(engine::Collider2D& other) override {
    helicopterController->HurtIfPlayer(other);
  }
};

}  // namespace game

// The damage contract: everything that can be hurt (the player, every enemy, the helicopter's hit
// zone). The projectile hurts through this alone; found on an object with GetComponent of the
// interface, like IMovingSystem.
#pragma once

namespace game {

class IInteractuableCharacter {
 public:
  virtual ~IInteractuableCharacter() = default;
  // Takes `damage` health points when damage is accepted now (CanBeDamaged).
  virtual void ApplyDamage(float damage) = 0;
  virtual bool CanBeDamaged() const = 0;
  virtual void SetCanBeDamaged(bool value) = 0;
  // Length of the invulnerable blink after a hit, seconds.
  virtual float IntermittentTime() const = 0;
  virtual void SetIntermittentTime(float value) = 0;
};

}  // namespace game

// A truck's roof: a moving platform that carries whoever stands on it at the truck's speed. The
// truck writes CurrentSpeed while it drives and zero when it stops or crashes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/motion/IMovingSystem.h"

namespace game {

class TruckRoof : public engine::Behaviour, public IMovingSystem {
 public:
  engine::Transform& transform() const override { return Behaviour::transform(); }
  engine::Vector3 CurrentSpeed() const override { return _currentSpeed; }
  void SetCurrentSpeed(engine::Vector3 speed) { _currentSpeed = speed; }
  // Activates or deactivates the roof's object (not this behaviour): a rider falls off a roof
  // that is gone.
  void SetEnabled(bool enabled) { gameObject().SetActive(enabled); }

 private:
  engine::Vector3 _currentSpeed;  // units/s
};

}  // namespace game

// A vehicle that drives towards its speed for `despawnTime` seconds after its first frame and
// then deactivates its own object. The clock starts once: a later activation ends on its next
// frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/motion/CharacterController2D.h"

namespace game {

class MotorbikeController : public engine::Behaviour {
 public:
  engine::Ref<CharacterController2D> myCharacterController;
  float speed = 0;        // signed target speed, units/s
  float despawnTime = 0;  // seconds
  float spawnedTime = 0;  // game seconds

  void Start() override;
  void Update() override;
};

}  // namespace game

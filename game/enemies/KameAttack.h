// The player's charged energy shot, handed out by the pool "kameAttack": it flies straight on,
// hurts every "Enemy" collider it enters through the damage contract (it is not used up by a
// hit), and returns itself to its pool once its lifetime of game time is over.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class KameAttack : public engine::Behaviour {
 public:
  float speed = 0;                         // units/s
  std::string particleKey = "kameAttack";  // the pool it returns itself to
  engine::Vector3 moveDirection{1, 0, 0};  // unit vector
  float spawnTime = 0;                     // game seconds
  float lifeTime = 10;                     // seconds

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game

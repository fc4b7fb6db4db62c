// Demo: steers a character mover through the mover demo: walk right into the wall, turn, walk
// to the ledge, wait there for the shuttle, step onto it and ride.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/motion/CharacterController2D.h"

namespace demo {

class Steering : public engine::Behaviour {
 public:
  float Speed = 3;          // units per second
  float LedgeX = -0.6f;     // where the character waits for the shuttle
  float BoardingX = -2.8f;  // the shuttle's x from which the character steps on
  engine::Ref<engine::GameObject> Shuttle;

  void Start() override;
  void Update() override;  // the speed the walk chose, every frame

 private:
  engine::Routine Walk();
  engine::Ref<game::CharacterController2D> mover_;
  float speed_ = 0;
};

}  // namespace demo

// Demo: a platform that shuttles between two points at a steady speed and carries the movers
// standing on it (it is a moving system to them).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/motion/IMovingSystem.h"

namespace demo {

class ShuttlePlatform : public engine::Behaviour, public game::IMovingSystem {
 public:
  engine::Vector3 From;
  engine::Vector3 To;
  float Speed = 2;  // units per second

  engine::Transform& transform() const override { return Behaviour::transform(); }
  engine::Vector3 CurrentSpeed() const override { return velocity_; }
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 velocity_;
  bool towardsTo_ = true;
};

}  // namespace demo

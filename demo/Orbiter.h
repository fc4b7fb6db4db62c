// Demo: moves its object on a circle and reports each lap from a routine.
#pragma once

#include "engine/core/Behaviour.h"

namespace demo {

class Orbiter : public engine::Behaviour {
 public:
  float Radius = 2;
  float DegreesPerSecond = 90;

  void Start() override;
  void Update() override;

 private:
  engine::Routine CountLaps();
  float angle_ = 0;
  int laps_ = 0;
};

}  // namespace demo

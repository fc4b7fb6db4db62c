// Demo: grows its object's scale and shrinks it back, forever, with the engine's tweens.
#pragma once

#include "engine/core/Behaviour.h"

namespace demo {

class Pulse : public engine::Behaviour {
 public:
  float Scale = 1.12f;  // at the top of a pulse, times the starting scale
  float Period = 0.5f;  // seconds for each half of a pulse

  void Start() override;

 private:
  engine::Routine Loop();
};

}  // namespace demo

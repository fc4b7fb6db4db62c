// A moving platform that carries characters standing on it (a truck's roof). The mover reads only
// CurrentSpeed; an implementing behaviour forwards transform() to its own.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class IMovingSystem {
 public:
  virtual ~IMovingSystem() = default;
  virtual engine::Transform& transform() const = 0;
  // The platform's present velocity, units per second.
  virtual engine::Vector3 CurrentSpeed() const = 0;
};

}  // namespace game

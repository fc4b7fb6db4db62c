// What a tween belongs to: the life token of an object. A tween whose target has been destroyed
// ends silently at its next step, without setting its value or calling its completion callback,
// so its getter and setter may safely touch the target. Kill and IsTweening find tweens by it:
// a component is a target of its own, apart from its game object.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class TweenTarget {
 public:
  TweenTarget(const Object& object)
      : life_(object.lifeToken()) {}  // NOLINT: any object is a target
  // A transform's tweens belong to its game object.
  TweenTarget(const Transform& transform) : life_(transform.gameObject().lifeToken()) {}  // NOLINT
  // For owners that are not engine objects: the tween ends once `life->alive` turns false.
  TweenTarget(std::shared_ptr<LifeToken> life) : life_(std::move(life)) {}  // NOLINT

  const std::shared_ptr<LifeToken>& life() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine

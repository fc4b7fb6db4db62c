// Settings shared by an interface object and everything below it. Nested groups combine: alphas
// multiply (a negative alpha counts as 0; above 1 passes through and draws opaque once the
// colour is clamped at drawing), interactable and blocksRaycasts hold only where every enclosing
// group says so. A disabled group has no effect.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;    // buttons below react to pointers
  bool blocksRaycasts = true;  // graphics below can be hit by pointers at all
};

}  // namespace engine

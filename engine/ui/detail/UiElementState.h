// What an interface object inherits from the objects above it when it is drawn or hit: its frame,
// the combined alpha and switches of the canvas groups above it (its own included), and the
// colour tint of a button on the same object.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/detail/UiFrame.h"

namespace engine {

struct UiElementState {
  UiFrame frame;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  Color tint = Color::white();
};

}  // namespace engine

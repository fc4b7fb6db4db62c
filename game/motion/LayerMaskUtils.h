// Layer-mask helpers of the motion code.
#pragma once

#include "engine/core/data/LayerMask.h"

namespace game {

struct LayerMaskUtils {
  // Whether bit (layer modulo 32) of the mask is set; negative layers wrap the same way.
  static bool CompareToInt(engine::LayerMask mask, int layer) {
    const int bit = ((layer % 32) + 32) % 32;
    return (mask.value >> bit) & 1u;
  }
};

}  // namespace game

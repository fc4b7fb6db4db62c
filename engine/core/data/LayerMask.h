// 32-bit set of physics layers. In data: a list of layer names from the project settings.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct LayerMask {
  std::uint32_t value = 0;
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value >> layer) & 1u;
  }
  constexpr bool operator==(const LayerMask&) const = default;
  static LayerMask Everything() { return {0xFFFFFFFFu}; }
  // Throws KeyError naming the layer when it is not in the project settings.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
};

}  // namespace engine

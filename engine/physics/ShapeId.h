// Handle of a shape in a CollisionWorld: a slot index plus the slot's generation, so a handle kept
// after its shape was removed (and the slot reused) is recognised as stale instead of aliasing the
// newcomer. The default value is the null handle.
#pragma once

#include <cstdint>

namespace engine {

struct ShapeId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 only in the null handle; live slots start at 1

  constexpr bool IsNull() const { return generation == 0; }
  constexpr explicit operator bool() const { return !IsNull(); }
  constexpr bool operator==(const ShapeId&) const = default;
};

}  // namespace engine

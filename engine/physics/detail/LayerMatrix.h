// Which pairs of the 32 physics layers interact: a symmetric 32x32 bit matrix, every pair on by
// default. The trigger pass and the rigid-body simulation consult it; ray casts and overlap queries
// take an explicit layer mask instead. Layer names live in the project settings, not here.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class LayerMatrix {
 public:
  static constexpr int kLayerCount = 32;

  LayerMatrix() { rows_.fill(~0u); }

  // Layers outside 0..31 throw std::out_of_range naming the layer.
  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);
  // Row `layer` as a mask: bit n is set when `layer` interacts with layer n.
  std::uint32_t CollisionMask(int layer) const;
  // Replaces row and column `layer` so the matrix stays symmetric.
  void SetCollisionMask(int layer, std::uint32_t mask);

  bool operator==(const LayerMatrix&) const = default;

 private:
  std::array<std::uint32_t, kLayerCount> rows_;
};

}  // namespace engine

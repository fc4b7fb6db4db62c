/*
 * Keeps each layer's partners as the bits of one row and writes every change to both rows of the
 * pair, so a lookup needs one row and the order of the layers does not matter.
 */
#include "engine/physics/detail/LayerMatrix.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

void CheckLayer(const char* operation, int layer) {
  if (layer < 0 || layer >= LayerMatrix::kLayerCount)
    throw std::out_of_range(
        fmt::format("LayerMatrix::{}: layer {} is outside 0..31", operation, layer));
}

}  // namespace

bool LayerMatrix::Collides(int a, int b) const {
  CheckLayer("Collides", a);
  CheckLayer("Collides", b);
  return (rows_[a] >> b) & 1u;
}

void LayerMatrix::SetCollides(int a, int b, bool collide) {
  CheckLayer("SetCollides", a);
  CheckLayer("SetCollides", b);
  if (collide) {
    // Pairing 2 with 5 sets bit 5 in row 2 and bit 2 in row 5.
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

std::uint32_t LayerMatrix::CollisionMask(int layer) const {
  CheckLayer("CollisionMask", layer);
  return rows_[layer];
}

void LayerMatrix::SetCollisionMask(int layer, std::uint32_t mask) {
  CheckLayer("SetCollisionMask", layer);
  for (int other = 0; other < kLayerCount; ++other) SetCollides(layer, other, (mask >> other) & 1u);
}

}  // namespace engine

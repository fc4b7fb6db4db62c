// List helpers on the game's one random source.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game::ListExtentions {

// For every index i, swaps element i with one drawn from the whole list.
template <class T>
void Shuffle(std::vector<T>& list) {
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count; ++i) std::swap(list[i], list[engine::Random::Range(0, count)]);
}

}  // namespace game::ListExtentions

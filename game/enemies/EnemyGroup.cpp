/*
 * Records the elements' local positions on the first activation and restores them on each one,
 * undoing earlier movement.
 */
#include "game/enemies/EnemyGroup.h"

namespace game {

void EnemyGroup::OnEnable() {
  if (originalPositions.empty())
    for (const auto& element : elements)
      originalPositions.push_back(element->transform().localPosition());
  // The two lists pair by index, so elements must keep its order and not grow after the first
  // activation.
  for (std::size_t i = 0; i < elements.size(); ++i)
    elements[i]->transform().SetLocalPosition(originalPositions[i]);
}

}  // namespace game

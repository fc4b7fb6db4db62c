#include "game/enemies/EnemyGroup.h"

#include "engine/core/data/Registry.h"

namespace game {

void EnemyGroup::Register(engine::Registry& registry) {
  registry.Component<EnemyGroup>("EnemyGroup")
      .Field("_spawnHeight", &EnemyGroup::_spawnHeight)
      .Field("_lenght", &EnemyGroup::_lenght)
      .Field("elements", &EnemyGroup::elements);
}

void EnemyGroup::OnEnable() {
  if (originalPositions.empty())
    for (const auto& element : elements)
      originalPositions.push_back(element->transform().localPosition());
  for (std::size_t i = 0; i < elements.size(); ++i)
    elements[i]->transform().SetLocalPosition(originalPositions[i]);
}

}  // namespace game

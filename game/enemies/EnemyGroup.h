// The root of a group template: a formation of enemies (its children) with a length and a spawn
// height that the enemy spawner places it by. A reused group starts in its first formation.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

class EnemyGroup : public engine::Behaviour {
 public:
  float _spawnHeight = 0;  // world y the group is placed at
  float _lenght = 0;       // horizontal extent, world units
  std::vector<engine::Ref<engine::GameObject>> elements;
  std::vector<engine::Vector3> originalPositions;  // local positions at the first activation

  float Lenght() const { return _lenght; }
  float SpawnHeight() const { return _spawnHeight; }
  float LeftLimit() const { return transform().position().x - _lenght * 0.5f; }
  float RightLimit() const { return transform().position().x + _lenght * 0.5f; }

  void ReserveStorage() override;
  void OnEnable() override;
};

}  // namespace game

// One row of the enemy spawner's difficulty table: from which score it applies, which ground and
// air groups it sends and how far apart (space for ground groups, time for air groups).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/enemies/EnemyGroupTemplate.h"

namespace game {

struct DifficultyBlock {
  std::string difficultyName;
  std::int32_t scoreForDifficulty = 0;
  engine::Vector2 spawnLandedRange;  // (min, max) free space between ground groups, units
  std::vector<EnemyGroupTemplate> landedEnemies;
  engine::Vector2 spawnAerialRange;            // (min, max) seconds between air groups
  std::vector<EnemyGroupTemplate> airEnemies;  // may be empty
};

}  // namespace game

// One row of the enemy spawner's difficulty table: from which score it applies, which ground and
// air groups it sends and how far apart (space for ground groups, time for air groups).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/data/FieldReaders.h"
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

namespace engine {

// A table the spawner could not run is a load error naming the row (and the template): no row
// that applies from score 0, a row without ground groups, or a row whose smallest free space and
// a ground template's length add up to nothing, so the fill loop could never end.
template <>
struct FieldReader<std::vector<game::DifficultyBlock>> {
  static void Read(std::vector<game::DifficultyBlock>& out, const nlohmann::json& j,
                   LoadContext& ctx);
};

}  // namespace engine

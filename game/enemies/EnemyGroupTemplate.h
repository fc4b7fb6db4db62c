// A group template as the enemy spawner places it: the template, with the length and spawn height
// of the EnemyGroup on its root read from its data when the template is loaded (the spawner needs
// both before it builds an instance). Data names it by template name: "enemies/BouncerGroup".
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/data/FieldReaders.h"
#include "engine/core/data/Template.h"

namespace game {

struct EnemyGroupTemplate {
  std::shared_ptr<engine::Template> prefab;
  float _lenght = 0;       // units
  float _spawnHeight = 0;  // world y, units
};

}  // namespace game

namespace engine {

// A template without an EnemyGroup on its root object is a load error naming the template.
template <>
struct FieldReader<game::EnemyGroupTemplate> {
  static void Read(game::EnemyGroupTemplate& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const game::EnemyGroupTemplate& v) {
    return FieldReader<std::shared_ptr<Template>>::Write(v.prefab);
  }
  static std::string TypeName() { return "enemy group template"; }
};

}  // namespace engine

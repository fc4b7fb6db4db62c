// The "physics" section of the project settings (assets/settings/project.json):
//
//   "physics": {
//     "queriesHitTriggers": true,        // ray casts and overlap queries see trigger colliders
//     "gravity": [0, -9.81],             // units/s², for Box2D-simulated bodies only
//     "cellSize": 2,                     // world units of the collision grid
//     "ignoreLayerCollisions": [["Player", "Projectile"], ["Enemy", "Enemy"]]
//   }
//
// Every key is optional. Layer pairs are layer names from the same file; every pair not listed
// interacts (triggers and simulated bodies), as the layer matrix does by default.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/physics/detail/LayerMatrix.h"

namespace engine {

struct PhysicsSettings {
  bool queriesHitTriggers = true;
  Vector2 gravity{0, -9.81f};
  float cellSize = 2.0f;
  LayerMatrix layerMatrix;

  // Reads the section from the project's raw settings; `layers` are the 32 layer names and `file`
  // names the source in errors. Throws LoadError naming the file and the key of a bad value.
  static PhysicsSettings FromJson(const nlohmann::json& project,
                                  const std::vector<std::string>& layers, const std::string& file);
};

}  // namespace engine

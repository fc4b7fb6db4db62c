// One designer-set entry of the pool manager's list: a pool key, its template and its size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/data/Template.h"

namespace game {

struct PoolObject {
  std::string name;
  std::shared_ptr<engine::Template> Prefab;
  std::int32_t PreloadedItems = 1;
};

}  // namespace game

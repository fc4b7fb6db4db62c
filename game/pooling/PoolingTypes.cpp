/*
 * Tells the engine's registry which fields of a pool entry and of the manager come from data, and
 * under which names, with PreloadedItems bounded below by 0.
 */
#include "game/pooling/PoolingTypes.h"

#include "engine/core/data/Registry.h"
#include "game/pooling/PoolManager.h"
#include "game/pooling/PoolObject.h"

namespace game {

void RegisterPoolingTypes(engine::Registry& r) {
  r.Record<PoolObject>("PoolObject")
      .Field("name", &PoolObject::name)
      .Field("Prefab", &PoolObject::Prefab)
      .Field("PreloadedItems", &PoolObject::PreloadedItems)
      .AtLeast(0);
  r.Component<PoolManager>("PoolManager").Field("m_PoolsPrefabs", &PoolManager::m_PoolsPrefabs);
}

}  // namespace game

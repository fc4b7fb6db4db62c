// The registry of the game scene's named pools (the player's charge effect and projectile, the
// enemies' hit effects), built from the designer-set list when the manager is created. Pools and
// their instances live under the manager's object and go away with its scene.
// Clients: PoolManager::Instance()->GetPrefabPool(key).Spawn(position, 0) and .Despawn(object).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data/Template.h"
#include "game/core/Singleton.h"
#include "game/pooling/PoolObject.h"
#include "game/pooling/PrefabPool.h"

namespace engine {
class Registry;
}

namespace game {

class PoolManager : public Singleton<PoolManager> {
  friend void RegisterPoolingTypes(engine::Registry& r);  // the pool list is private

 public:
  // Registers a pool for each configured entry, in list order (existing keys are kept, each with
  // an information line), and fills each new one with its size of inactive instances, so that play
  // does not clone them at their first hand-outs. A negative size throws "Pool size invalid": the
  // entries after it are not registered and `initialized` stays false.
  void Initialize();
  // Registers one pool under `name`; an empty or already used name is logged and skipped.
  void CreatePrefabPool(std::shared_ptr<engine::Template> prefab, int amount,
                        const std::string& name);
  // engine::KeyError naming the key when no pool has it.
  PrefabPool& GetPrefabPool(const std::string& key);
  // Fills the pool of `Key` with `numInstances` inactive instances in advance.
  void CreatePrefabPoolInstances(const std::string& Key, int numInstances);
  void DespawnAllPools();
  // Destroys every pooled instance; the pools stay registered, empty.
  void DestroyObjectsOfPools();
  // PausePrefabPoolObjects on the pool of `key`; a key no pool has is ignored.
  void SetPausePrefabPool(const std::string& key, bool pause);
  void PauseAllPrefabPools(bool active);

  void Awake() override { Initialize(); }

  bool initialized = false;

 private:
  // `amount` instances made ahead; a template that fails to build is left to the first spawn.
  static void FillAhead(PrefabPool& pool, int amount);

  std::vector<PoolObject> m_PoolsPrefabs;

 public:
  std::map<std::string, PrefabPool> Pools;
};

}  // namespace game

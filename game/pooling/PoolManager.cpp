/*
 * Keeps one prefab pool per name and creates them from the designer's list, filling each ahead of
 * play. Spawning code asks for a pool by key, and the remaining calls pass a despawn, pause or
 * clean-up on to one pool or to all of them.
 */
#include "game/pooling/PoolManager.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void PoolManager::Initialize() {
  for (const PoolObject& entry : m_PoolsPrefabs) {
    // Must be worked out before the pool is created. Otherwise a second entry with the same name
    // would fill the first pool again: two entries of 5 would make 10 instances.
    const bool fresh = !entry.name.empty() && !Pools.count(entry.name);
    CreatePrefabPool(entry.Prefab, entry.PreloadedItems, entry.name);
    if (fresh) FillAhead(Pools.at(entry.name), entry.PreloadedItems);
  }
  initialized = true;
}

void PoolManager::FillAhead(PrefabPool& pool, int amount) {
  // A pool's first hand-outs would otherwise each clone a template in the middle of play.
  if (!pool.GetPrefab()) return;
  try {
    for (int i = 0; i < amount; ++i) pool.CreateNewInstance();
  } catch (const engine::LoadError&) {
    // Reported where it matters, at the first spawn, as without filling.
  }
}

void PoolManager::CreatePrefabPool(std::shared_ptr<engine::Template> prefab, int amount,
                                   const std::string& name) {
  if (name.empty()) {
    engine::Log::Info("The pool name is empty or null");
    return;
  }
  if (Pools.count(name)) {
    engine::Log::Info("The pool name: " + name + " already exist");
    return;
  }
  auto [it, added] = Pools.try_emplace(name, world(), "Pool_" + name, std::move(prefab), amount);
  it->second.GetPoolParent()->transform().SetParent(&transform());
}

PrefabPool& PoolManager::GetPrefabPool(const std::string& key) {
  auto it = Pools.find(key);
  // An unknown key throws here, whereas SetPausePrefabPool silently ignores one.
  if (it == Pools.end())
    throw engine::KeyError(fmt::format("no pool with key '{}' in '{}'", key, gameObject().path()));
  return it->second;
}

void PoolManager::CreatePrefabPoolInstances(const std::string& Key, int numInstances) {
  PrefabPool& pool = GetPrefabPool(Key);
  for (int i = 0; i < numInstances; ++i) pool.CreateNewInstance();
}

void PoolManager::DespawnAllPools() {
  for (auto& [key, pool] : Pools) pool.DespawnAll();
}

void PoolManager::SetPausePrefabPool(const std::string& key, bool pause) {
  if (auto it = Pools.find(key); it != Pools.end()) it->second.PausePrefabPoolObjects(pause);
}

void PoolManager::PauseAllPrefabPools(bool active) {
  for (auto& [key, pool] : Pools) pool.PausePrefabPoolObjects(active);
}

void PoolManager::DestroyObjectsOfPools() {
  for (auto& [key, pool] : Pools) pool.DelteAllInternalObjects();
}

}  // namespace game

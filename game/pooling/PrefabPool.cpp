/*
 * Clones one template, places the clones as they are handed out, and destroys them. The base
 * class's lists `_spawned` and `_despawend` tell which clones are out and which wait; the code
 * here walks and empties them. The parent object is made first, because clones are attached to it.
 */
#include "game/pooling/PrefabPool.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

PrefabPool::PrefabPool(engine::World& world, const std::string& name,
                       std::shared_ptr<engine::Template> Prefab, int amount)
    : world_(world), prefab(std::move(Prefab)) {
  engine::GameObject& holder = world_.CreateGameObject(name);
  parent = &holder;
  try {
    CreatePoolBase(amount);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the parent object made above has to be
    // destroyed here.
    world_.Destroy(holder);
    throw;
  }
  LoadAssetsAhead();
}

void PrefabPool::LoadAssetsAhead() {
  if (!prefab) return;
  try {
    engine::GameObject& probe = prefab->Build(
        world_, parent->scene(), nullptr, [](engine::GameObject& root) { root.SetActive(false); });
    world_.Destroy(probe);
  } catch (const engine::LoadError&) {
    // Reported where it matters, at the first spawn, as without this.
  }
}

PrefabPool::Instance PrefabPool::Spawn(engine::Vector3 position, float rotation) {
  Instance instance = PoolBase::Spawn();
  instance->transform().SetPosition(position);
  instance->transform().SetRotation(rotation);
  return instance;
}

PrefabPool::Instance PrefabPool::CreateInstance() {
  if (!prefab)
    throw engine::MissingReferenceError("pool '" + parent->name() + "' has no template to clone");
  engine::GameObject& clone = world_.Instantiate(*prefab);
  clone.SetActive(false);
  clone.transform().SetParent(&parent->transform());
  // The suffix is the count before this clone: for clones named Hit, the first becomes Hit_0 and
  // the second Hit_1.
  clone.SetName(clone.name() + "_" + std::to_string(made_++));
  return &clone;
}

void PrefabPool::CreateNewInstance() {
  Instance instance = CreateInstance();
  _despawend.push_back(instance);
  OnDespawned(instance);
}

void PrefabPool::PausePrefabPoolObjects(bool /*pause*/) {
  for (const Instance& instance : _spawned)
    if (instance)
      if (auto body = instance->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

void PrefabPool::DelteAllInternalObjects() {
  for (const Instance& instance : _spawned)
    if (instance) world_.Destroy(*instance);
  _spawned.clear();
  for (const Instance& instance : _despawend)
    if (instance) world_.Destroy(*instance);
  _despawend.clear();
  // Numbering can restart at 0 since both lists are empty by now.
  made_ = 0;
}

}  // namespace game

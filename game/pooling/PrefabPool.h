// A pool of clones of one template. Every instance lives under the pool's own parent object and is
// named after its template with "_<n>", n counting the instances the pool made before it (since
// DelteAllInternalObjects), so names stay unique when an instance is destroyed elsewhere.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/data/Template.h"
#include "game/pooling/PoolBase.h"

namespace engine {
class World;
}

namespace game {

class PrefabPool : public PoolBase<engine::Ref<engine::GameObject>> {
 public:
  using Instance = engine::Ref<engine::GameObject>;

  // Makes the parent object `name` in the active scene, then the empty pool; a negative `amount`
  // throws "Pool size invalid" and leaves no parent object behind.
  PrefabPool(engine::World& world, const std::string& name,
             std::shared_ptr<engine::Template> Prefab, int amount);

  using PoolBase::Spawn;
  // Activates an instance first, then places it: its enable hooks still see its previous place.
  Instance Spawn(engine::Vector3 position, float rotation);

  // Clones the template inactive under the parent. engine::MissingReferenceError when the pool
  // has no template.
  Instance CreateInstance() override;
  void OnSpawned(const Instance& clone) override { clone->SetActive(true); }
  void OnDespawned(const Instance& clone) override { clone->SetActive(false); }
  // Makes one available (inactive) instance in advance.
  void CreateNewInstance();
  // Destroys every instance, handed out or not; the parent object stays.
  void DelteAllInternalObjects() override;
  // Stops every handed-out instance that has a 2D rigid body (its velocity becomes zero). The flag
  // changes nothing: what resuming should do is not settled.
  void PausePrefabPoolObjects(bool pause);

  const std::shared_ptr<engine::Template>& GetPrefab() const { return prefab; }
  const engine::Ref<engine::GameObject>& GetPoolParent() const { return parent; }

 private:
  // An addition: builds one instance with none of its hooks run and drops it at once, so that
  // the assets its components name (animators, sheets, sounds) load with the scene, not at the
  // first spawn in play. Nothing of it stays: no instance is counted or named.
  void LoadAssetsAhead();

  engine::World& world_;
  std::shared_ptr<engine::Template> prefab;
  engine::Ref<engine::GameObject> parent;
  int made_ = 0;  // instances made since the pool was made or emptied
};

}  // namespace game

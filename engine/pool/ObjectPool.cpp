/*
 * Keeps instances of templates for reuse, recording each one it built in made_ and those waiting
 * in available_, stacked per template. Spawn pops from the stack or builds, Despawn deactivates
 * and pushes back, and Reserve fills the stack ahead of time. Both tables hold Refs, which read
 * null once the game destroys an object, so dead entries are skipped or dropped as they are met.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/core/data/Template.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

void ReserveStorageOfTree(GameObject& object) {
  for (const auto& behaviour : object.components()) behaviour->ReserveStorage();
  for (Transform* child : object.transform().children()) ReserveStorageOfTree(child->gameObject());
}

}  // namespace

ObjectPool& ObjectPool::Of(World& world) { return world.Service<ObjectPool>(); }

GameObject& ObjectPool::Spawn(const std::shared_ptr<Template>& tmpl, Vector3 position,
                              float rotation, Transform* parent) {
  if (!tmpl) throw MissingReferenceError("ObjectPool::Spawn was given no template");
  auto& stack = available_[tmpl.get()];
  while (!stack.empty()) {
    Ref<GameObject> ref = stack.back();
    // Popped before activation, so an enable hook that spawns the same template cannot be handed
    // this instance.
    stack.pop_back();
    GameObject* o = ref.get();
    if (!o || o->destroyPending()) continue;  // destroyed while it waited
    // Parent first, then position and rotation, so the values asked for are the last ones applied.
    // Without a parent argument the instance stays under the one it had.
    if (parent) o->transform().SetParent(parent, false);
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    o->SetActive(true);
    return *o;
  }
  GameObject& made = world_.Instantiate(*tmpl, position, rotation, parent);
  // Forget instances that the game destroyed itself, so the table does not grow without end.
  std::erase_if(made_, [](const auto& entry) { return !entry.second.object; });
  made_[&made] = {&made, tmpl.get(), tmpl};
  return made;
}

void ObjectPool::Despawn(GameObject& object) {
  auto it = made_.find(&object);
  // The table is keyed by address, and a new object may sit where a destroyed one was; comparing
  // the Ref confirms that this is the instance the pool made.
  if (it == made_.end() || it->second.object.get() != &object) {
    world_.Destroy(object);
    return;
  }
  if (!object.activeSelf()) return;  // already waiting for reuse
  object.SetActive(false);
  available_[it->second.tmpl].push_back(&object);
}

void ObjectPool::Reserve(const std::shared_ptr<Template>& tmpl, int count, Transform* parent) {
  if (!tmpl) throw MissingReferenceError("ObjectPool::Reserve was given no template");
  auto& stack = available_[tmpl.get()];
  // The max keeps a negative count from turning into a huge size.
  stack.reserve(static_cast<std::size_t>(std::max(count, 0)));
  // Only the shortfall is built: with 3 waiting and a count of 8, five are made. A count already
  // met builds none.
  for (int waiting = AvailableCount(tmpl); waiting < count; ++waiting) {
    // Made inactive before its hooks could run: they run at its first spawn.
    GameObject& made =
        tmpl->Build(world_, nullptr, parent, [](GameObject& root) { root.SetActive(false); });
    Physics2D::PrepareColliders(made);  // so its first spawn allocates nothing there
    ReserveStorageOfTree(made);         // nor in its behaviours
    made_[&made] = {&made, tmpl.get(), tmpl};
    stack.push_back(&made);
  }
}

int ObjectPool::AvailableCount(const std::shared_ptr<Template>& tmpl) const {
  auto it = available_.find(tmpl.get());
  if (it == available_.end()) return 0;
  int n = 0;
  for (const auto& r : it->second) n += r.get() != nullptr;
  return n;
}

}  // namespace engine

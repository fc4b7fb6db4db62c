/*
 * Walks the object tree depth first and collects plain pointers, which own nothing and are good
 * only while the objects exist. Both searches share Collect and differ in where they start.
 */
#include "game/ui/FindingUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/scene/SceneManager.h"

namespace game::FindingUtility {
namespace {

void Collect(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  // Added before its children: A with children B and D, where B has a child C, gives A, B, C, D.
  out.push_back(&object);
  for (engine::Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

std::vector<engine::GameObject*> FindObjectsInChildren(engine::GameObject& parent) {
  std::vector<engine::GameObject*> found;
  Collect(parent, found);
  return found;
}

std::vector<engine::GameObject*> FindAllSceneObjectsIncludingInactive(engine::World& world) {
  std::vector<engine::GameObject*> found;
  // Without an active scene the result is an empty list.
  if (const engine::Scene* scene = world.scenes().GetActiveScene())
    for (engine::GameObject* root : scene->roots) Collect(*root, found);
  return found;
}

}  // namespace game::FindingUtility

// Lists of scene objects, inactive ones included, parents before their children.
#pragma once

#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::FindingUtility {

// `parent`, then each child's own list in child order.
std::vector<engine::GameObject*> FindObjectsInChildren(engine::GameObject& parent);
// The lists of the active scene's root objects, in root order.
std::vector<engine::GameObject*> FindAllSceneObjectsIncludingInactive(engine::World& world);

}  // namespace game::FindingUtility

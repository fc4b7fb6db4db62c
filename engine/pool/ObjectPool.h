// The small object pool used by the spawners: reuse inactive instances of a template instead of
// building new ones. Spawn reuses the instance of that template returned most recently (last in,
// first out) or builds a new one; either way the instance is placed before it is activated, so its
// enable hooks see the new position. Main thread only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Template;
class World;

class ObjectPool {
 public:
  explicit ObjectPool(World& world) : world_(world) {}
  // The pool of a world (a world service).
  static ObjectPool& Of(World& world);

  // Throws LoadError when the template's data is bad (nothing is left behind).
  GameObject& Spawn(const std::shared_ptr<Template>& tmpl, Vector3 position, float rotation = 0,
                    Transform* parent = nullptr);
  // Deactivates an instance this pool made (for reuse); destroys any other object.
  void Despawn(GameObject& object);
  // An addition: builds instances ahead, under `parent` and inactive, until `count` of the
  // template wait for reuse, so that a spawner that reserves at load never builds one in play.
  // Their hooks wait for their first spawn, which places them first, as for a new instance.
  // Throws LoadError when the template's data is bad.
  void Reserve(const std::shared_ptr<Template>& tmpl, int count, Transform* parent = nullptr);

  // Inactive instances waiting for reuse, per template.
  int AvailableCount(const std::shared_ptr<Template>& tmpl) const;

 private:
  struct Instance {
    Ref<GameObject> object;  // reads null once the game destroyed it
    const Template* tmpl;
    std::shared_ptr<Template> keep;  // the template stays loaded while instances exist
  };
  World& world_;
  std::unordered_map<const GameObject*, Instance> made_;
  std::unordered_map<const Template*, std::vector<Ref<GameObject>>> available_;
};

}  // namespace engine

// A scene object: name, tag, layer, activation, transform and components. Owned by the World;
// code keeps Ref<GameObject> handles, which read as null once the object has been destroyed.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
struct Scene;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31, throws std::out_of_range otherwise

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }  // kept up to date by the World
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // "Root/Child/Grandchild", for messages.
  std::string path() const;

  // Attaches a component. On an object active in the hierarchy its Awake (and OnEnable) run inside
  // this call; otherwise they wait for the object's first activation.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  Behaviour& Attach(std::unique_ptr<Behaviour> component);

  template <class T>
  Ref<T> GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return Ref<T>(t, c->lifeToken());
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<Ref<T>>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(Ref<T>(t, c->lifeToken()));
  }
  // On this object or its nearest ancestor.
  template <class T>
  Ref<T> GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto r = t->gameObject().GetComponent<T>()) return r;
    return nullptr;
  }
  // On this object or a descendant (depth first, file order); inactive ones only when asked.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto r = GetComponent<T>()) return r;
    for (const Transform* c : transform_.children())
      if (auto r = c->gameObject().GetComponentInChildren<T>(includeInactive)) return r;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<Ref<T>>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (const Transform* c : transform_.children())
      c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  bool destroyPending() const { return destroyPending_; }

 private:
  friend class World;
  // Called by Transform; components that mirror the transform (colliders) listen through World.
  friend class Transform;
  void NotifyMoved();
  void OnParentChanged(bool wasActiveInHierarchy);

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every ancestor
  bool destroyPending_ = false;
  bool destroyHooksRan_ = false;  // its disable and destroy hooks ran in the current teardown
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace engine

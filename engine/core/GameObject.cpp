#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31)
    throw std::out_of_range("layer " + std::to_string(layer) + " of '" + path() +
                            "' is outside 0..31");
  layer_ = layer;
  NotifyMoved();  // colliders take the new layer before the next query
}

void GameObject::SetActive(bool active) { world_->SetActive(*this, active); }

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    p = t->gameObject().name() + "/" + p;
  return p;
}

Behaviour& GameObject::Attach(std::unique_ptr<Behaviour> component) {
  Behaviour& b = *component;
  // Owner and list entry are set before the World is told, so an Awake run inside that call can
  // already use its object and find this component.
  b.owner_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(b);
  return b;
}

void GameObject::NotifyMoved() {
  // The listener is optional; without one, moves go unreported.
  if (world_->onObjectMoved) world_->onObjectMoved(*this);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  world_->RefreshActivation(*this);
  // A root that gets a parent leaves the scene's root list (and joins the parent's scene).
  Scene* newScene = transform_.parent() ? transform_.parent()->gameObject().scene_ : scene_;
  if (transform_.parent()) {
    if (scene_) std::erase(scene_->roots, this);
    std::vector<Transform*> stack{&transform_};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject().scene_ = newScene;
      for (Transform* c : t->children()) stack.push_back(c);
    }
  } else if (scene_) {
    scene_->roots.push_back(this);
  }
  NotifyMoved();
  // Reparenting under an (in)active parent changes activation like SetActive would.
  if (wasActiveInHierarchy != activeInHierarchy())
    world_->OnHierarchyActivation(*this, !wasActiveInHierarchy);
}

}  // namespace engine

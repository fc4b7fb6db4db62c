// Makes a self-creating service (the audio object, the screen overlay) by cloning its resource
// template. When that cannot be done, because the file is missing or bad, the resource is not an
// object template, or the template carries no component of the service's type, the cause is
// logged once for the world and every later call returns null at once instead of trying again.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/data/Template.h"
#include "engine/core/data/TypeName.h"

namespace game {

// The template named `resource`, or null with the cause logged under `service`.
std::shared_ptr<engine::Template> LoadServiceTemplate(const std::string& service,
                                                      const std::string& resource);

// Whether making a T from its resource has failed in the current world. Per world: tests and
// tools run several worlds in one process, each with its own assets.
template <class T>
bool& ServiceCreationFailed() {
  struct Failed {
    explicit Failed(engine::World&) {}
    bool failed = false;
  };
  return engine::World::Current().Service<Failed>().failed;
}

// Clones the template `resource` (under `parent` when given) and returns the clone's T, or null.
template <class T>
engine::Ref<T> InstantiateService(const std::string& resource,
                                  engine::Transform* parent = nullptr) {
  bool& failed = ServiceCreationFailed<T>();
  if (failed) return nullptr;
  engine::World& world = engine::World::Current();
  const std::string service = engine::TypeNameOf(typeid(T));
  if (auto tmpl = LoadServiceTemplate(service, resource)) {
    engine::GameObject& made = world.Instantiate(*tmpl, parent);
    if (auto component = made.GetComponent<T>()) return component;
    engine::Log::Error("{}: the template '{}' has no {}", service, resource, service);
    world.Destroy(made);
  }
  failed = true;
  return nullptr;
}

}  // namespace game

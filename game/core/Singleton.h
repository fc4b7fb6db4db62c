// Base of the behaviours of which the game needs exactly one reachable instance (the game
// manager, the pool manager, the main-camera reference). `T::Instance()` returns the T found in
// the loaded scenes, or makes one on an object that survives scene loads when there is none.
//
// Lifetime: an instance found in a scene lives and dies with that scene (the next access after
// that searches again); only an instance made here survives scene changes. Once the quit
// notification has reached a live T, every access logs a warning and returns null.
//
// Main thread only in practice; the per-type lock is re-entrant, so a T whose Awake reads
// Instance() again gets the freshly attached component back instead of blocking.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/data/TypeName.h"

namespace game {

template <class T>
class Singleton : public engine::Behaviour {
 public:
  // The T instance; null after the application has started quitting. Once cached, an access costs
  // the quitting test, the lock and one liveness test.
  static engine::Ref<T> Instance();
  // The T in the loaded scenes (or made earlier by Instance()), or null; never makes one, so a
  // scene without a T (the menus) stays without one.
  static engine::Ref<T> ExistingInstance();

  // Derived types that handle quit themselves call this from their own handler.
  void OnApplicationQuit() override {
    world().template Service<QuitState>().applicationIsQuitting = true;
  }

 private:
  // The quitting flag belongs to the application, i.e. to one world: tests and tools run several
  // worlds one after the other in one process, and a quit of one must not reach the next.
  struct QuitState {
    explicit QuitState(engine::World&) {}
    bool applicationIsQuitting = false;
  };

  static std::string FullName() { return engine::TypeNameOf(typeid(T)); }

  inline static engine::Ref<T> _instance;
  inline static std::recursive_mutex _lock;
};

template <class T>
engine::Ref<T> Singleton<T>::Instance() {
  engine::World& world = engine::World::Current();
  if (world.Service<QuitState>().applicationIsQuitting) {
    engine::Log::Warning(
        "[Singleton] Instance '" + FullName() +
        "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> hold(_lock);
  if (!_instance) {
    _instance = world.FindObjectOfType<T>();
    std::vector<engine::Ref<T>> found;  // only on a cache miss
    world.FindObjectsOfType(found);
    if (found.size() >= 2) {
      engine::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
          "Reopening the "
          "scene might fix it.");
    } else if (!_instance) {
      engine::GameObject& singleton = world.CreateGameObject("");
      _instance = &singleton.AddComponent<T>();
      singleton.SetName("(singleton) " + FullName());
      world.DontDestroyOnLoad(singleton);
    }
  }
  return _instance;
}

template <class T>
engine::Ref<T> Singleton<T>::ExistingInstance() {
  engine::World& world = engine::World::Current();
  if (world.Service<QuitState>().applicationIsQuitting) return nullptr;
  std::lock_guard<std::recursive_mutex> hold(_lock);
  // Not cached: the first Instance() still checks the scenes for a second T.
  return _instance ? _instance : world.FindObjectOfType<T>();
}

}  // namespace game

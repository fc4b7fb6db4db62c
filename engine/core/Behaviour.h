// Base of every component: the hooks the frame loop calls, the enabled flag, routines and delayed
// calls. Hooks run on the main thread, in the order World.h describes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider2D;

// Identifies a started routine so it can be stopped.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;  // the object's name
  // The registered type name, or the C++ type's name for unregistered types.
  std::string typeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Sets the flag of a component not yet attached (loaders), without hooks.
  void SetEnabledBeforeAttach(bool enabled) { enabled_ = enabled; }

  // Lifecycle hooks. A behaviour whose type leaves Update or LateUpdate as they are here is taken
  // off the frame's list of that hook the first time the base version runs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // An addition, not a hook: sizes ahead the storage the first activation would allocate.
  // ObjectPool::Reserve calls it once on each behaviour of an instance it builds ahead (inactive,
  // before any hook); it changes nothing a hook or the game reads, so a run plays as without it.
  virtual void ReserveStorage() {}

  // Runs the routine now up to its first wait; it then belongs to this behaviour.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Calls the operation registered under `operation` for this type after `delay` game seconds.
  void Invoke(const std::string& operation, float delay);
  void Invoke(std::function<void()> call, float delay);
  void CancelInvoke();
  bool IsInvoking() const;

 private:
  friend class World;
  friend class GameObject;
  static constexpr std::uint8_t kUpdateHook = 1, kLateUpdateHook = 2;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  std::uint8_t frameHooks_ = kUpdateHook | kLateUpdateHook;  // the per-frame hooks it may have
  std::uint8_t listed_ = 0;  // the World's per-frame lists it is on (the same bits)
  std::int64_t enabledFrame_ = -1;
  std::uint64_t order_ = 0;  // creation order: the frame's hooks run in it
};

}  // namespace engine

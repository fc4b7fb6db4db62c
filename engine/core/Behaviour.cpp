/*
 * Forwards a component's calls to its object, to the World that runs hooks, routines and delayed
 * calls, and to the Registry for names. Most of them go through owner_, so the component must be
 * attached first.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"

namespace engine {

Transform& Behaviour::transform() const { return owner_->transform(); }
World& Behaviour::world() const { return owner_->world(); }
const std::string& Behaviour::name() const { return owner_->name(); }

std::string Behaviour::typeName() const { return Registry::Get().NameOf(typeid(*this)); }

void Behaviour::SetEnabled(bool enabled) { owner_->world().SetEnabled(*this, enabled); }

// Running this base version shows that the type has no hook of its own, so its bit is cleared and
// the World updates its lists. An override must not call it, or it would drop itself too.
void Behaviour::Update() {
  frameHooks_ &= ~kUpdateHook;
  if (owner_) owner_->world().SyncFrameHooks(*this);
}

void Behaviour::LateUpdate() {
  frameHooks_ &= ~kLateUpdateHook;
  if (owner_) owner_->world().SyncFrameHooks(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineId Behaviour::StartCoroutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineId id) { world().StopRoutine(id); }
void Behaviour::StopAllCoroutines() { world().StopRoutinesOf(*this); }

void Behaviour::Invoke(const std::string& operation, float delay) {
  // Looked up now, not when the delay ends; the call keeps a reference to the registered
  // operation.
  const auto& op = Registry::Get().RequireOperation(typeName(), operation);
  world().AddDelayedCall(*this, delay, [this, &op] { op(*this); });
}

void Behaviour::Invoke(std::function<void()> call, float delay) {
  world().AddDelayedCall(*this, delay, std::move(call));
}
void Behaviour::CancelInvoke() { world().CancelDelayedCalls(*this); }
bool Behaviour::IsInvoking() const { return world().HasDelayedCalls(*this); }

}  // namespace engine

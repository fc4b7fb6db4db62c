/*
 * Turns pointer presses into press, hold, release and click calls. holders_ lists the pointers
 * down on the button: the first to arrive runs Pressed, the last to leave runs Released, and a
 * holder lifted over the button also runs Click. Handlers may destroy the button, so after calling
 * them the code uses its members only if a copied life token is still alive.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
          g && g->enabled() && !g->interactable)
        return false;
  return true;
}

Color Button::CurrentTint(bool groupsInteractable) const {
  if (!interactable || !groupsInteractable) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

bool Button::PointerDown(int pointerId) {
  if (!IsInteractable()) return false;
  // A repeated down of the same pointer adds no entry: PointerUp erases only one, so the button
  // would stay pressed.
  if (std::find(holders_.begin(), holders_.end(), pointerId) != holders_.end()) return true;
  holders_.push_back(pointerId);
  if (holders_.size() == 1) Pressed();
  return true;
}

void Button::PointerUp(int pointerId, bool overThis) {
  const auto holder = std::find(holders_.begin(), holders_.end(), pointerId);
  if (holder == holders_.end()) return;
  holders_.erase(holder);
  // A handler may destroy this button on the spot (a scene replaced at once).
  const std::shared_ptr<LifeToken> life = lifeToken();
  // With pointers 1 and 2 down, lifting 1 over the button clicks without a release; lifting 2
  // there then releases first and clicks after.
  if (holders_.empty()) Released();
  if (overThis && life->alive) Click();
}

void Button::Click() {
  if (!IsInteractable()) return;
  const std::shared_ptr<LifeToken> life = lifeToken();
  InvokeBinding();
  if (life->alive) onClick.Raise();
}

void Button::OnDisable() {
  if (holders_.empty()) return;
  // Cleared before Released so that its handlers see IsPressed as false and a late PointerUp finds
  // no holder.
  holders_.clear();
  Released();
}

void Button::Pressed() {
  const std::shared_ptr<LifeToken> life = lifeToken();
  pressBindings.Invoke();
  if (life->alive) holdBindings.Invoke(true);
  if (life->alive) onPress.Raise();
}

void Button::Released() {
  const std::shared_ptr<LifeToken> life = lifeToken();
  holdBindings.Invoke(false);
  if (life->alive) onRelease.Raise();
}

// A missing target or operation is only logged, so Click still goes on to onClick.
void Button::InvokeBinding() {
  if (Operation.empty()) return;
  GameObject* target = Target.get();
  if (!target) {
    Log::Error("Button '{}': its target for '{}' is missing", gameObject().path(), Operation);
    return;
  }
  const Registry& registry = Registry::Get();
  for (const auto& component : target->components()) {
    Behaviour& b = *component;
    // typeid on the reference gives the component's dynamic type, not Behaviour.
    const TypeInfo* type = registry.FindByType(typeid(b));
    if (!type || !type->operations.count(Operation)) continue;
    const OperationFn& call = registry.RequireOperation(type->name, Operation);
    world().Guard(b, Operation.c_str(), [&] { call(b); });
    return;
  }
  Log::Error("Button '{}': no component of '{}' has the operation '{}'", gameObject().path(),
             target->path(), Operation);
}

}  // namespace engine

// A control that pointers press. Its graphics (those on its own object) are tinted by its state.
//   onPress    the first pointer goes down on it (hold controls such as the jump control);
//   onRelease  the last pointer holding it goes up anywhere, or it is disabled or deactivated
//              while held (that ends every pointer's press: one still down no longer holds it);
//   onClick    a pointer that went down on it goes up over it while it is interactable (after
//              onRelease). Clicking first calls the operation named `Operation` on the first
//              component of `Target` whose registered type has it (data binding), then onClick.
// Scene data binds the press and the hold as event lists (EventList.h): `pressBindings` are called
// with the press (an attack button counts in the frame it goes down), `holdBindings` with true on
// the press and false on the release (a held jump control).
// It reacts only while interactable: its own flag and every enabled CanvasGroup above it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/data/EventList.h"

namespace engine {

class Button : public Behaviour {
 public:
  bool interactable = true;
  Ref<GameObject> Target;
  std::string Operation;
  EventList<> pressBindings;
  EventList<bool> holdBindings;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;

  bool IsInteractable() const;
  bool IsPressed() const { return !holders_.empty(); }
  // The tint of its graphics when the canvas groups above allow (or not) interaction.
  Color CurrentTint(bool groupsInteractable) const;

  // The event system's calls: a pointer went down on it, and that pointer went up (over it or not).
  // A pointer up that does not hold it (its press ended with a disable) changes nothing.
  bool PointerDown(int pointerId);  // false when it did not take the press (not interactable)
  void PointerUp(int pointerId, bool overThis);
  // Runs a click as a pointer would (the binding, then onClick), when interactable.
  void Click();

  void OnDisable() override;

 private:
  void InvokeBinding();
  // The bindings, then the event: the first pointer went down, the last one went up.
  void Pressed();
  void Released();
  std::vector<int> holders_;  // the pointers holding it, by id
};

}  // namespace engine

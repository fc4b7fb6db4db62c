// Routes the frame's pointer events to the interface (World::Service<EventSystem>(), made by the
// first Canvas). It runs at FrameStage::Input right after Input has applied the frame's events
// (it subscribes after making sure Input's service exists), so buttons react before Update.
//
// A pointer event hits the topmost graphic under it that is a raycast target on an active object
// of an enabled canvas, with no CanvasGroup above it that stops raycasts. That graphic takes the
// pointer whether or not it reacts: the Button on its object or nearest ancestor gets the press
// only when interactable, so a non-interactable control swallows the pointer rather than letting
// it through to what lies below. Each pointer (the mouse, each finger) holds only the control it
// went down on, until it goes up anywhere: sliding off keeps the hold, sliding onto a control
// presses nothing, and another pointer's events never end it. An event aimed at an object by its
// hierarchy path goes to the first active object at that path, at the centre of its rect,
// whatever covers it; a path that finds nothing, or an object off every enabled canvas, is
// logged as a warning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Button;
class Input;
class UiSystem;
class World;
struct InputEvent;

class EventSystem {
 public:
  explicit EventSystem(World& world);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The interface objects under `screenPoint` (pixels, origin top-left) that pointers can hit,
  // topmost first (replaces `out`).
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
  // Where the last pointer event of the interface happened (an aimed one: its object's centre).
  Vector2 lastPointerPosition() const { return lastPosition_; }
  // Where an event aimed at `path` lands: the centre of the first active object there, in screen
  // pixels; nothing when no such object is on an enabled canvas. An addition: the web page's
  // tests tap the game's controls through it.
  std::optional<Vector2> CentreOf(const std::string& path);

 private:
  struct Press {
    int pointerId;
    Ref<Button> button;
  };
  void Process();
  void Handle(const InputEvent& e);
  // The button the event lands on (null when none reacts), and where it lands.
  Ref<Button> Resolve(const InputEvent& e, Vector2& at);
  Ref<Button> Aimed(const InputEvent& e, Vector2& at);
  Ref<Button> Hit(Vector2 at);
  Vector2 Centre(const GameObject& object);

  World& world_;
  Input& input_;
  UiSystem& ui_;
  Subscription stage_;
  std::vector<Press> presses_;
  std::vector<RaycastResult> hits_;
  Vector2 lastPosition_;
};

}  // namespace engine

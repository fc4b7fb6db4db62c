/*
 * Turns the frame's pointer events into presses and releases of Buttons. Process passes each event
 * to Handle, which has Resolve find the button and the point, either by hierarchy path (Aimed) or
 * by a hit test (Hit, through RaycastAll). Between events presses_ remembers which button each
 * pointer holds, so a release reaches the button that took the press, wherever the pointer is by
 * then.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ShownPath.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/UiElementState.h"

namespace engine {
namespace {

// Whether every Canvas from `object` up is enabled and there is one.
bool OnEnabledCanvas(const GameObject& object) {
  bool found = false;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
        if (!canvas->enabled()) return false;
        found = true;
      }
  return found;
}

}  // namespace

// The stage handler captures this, so the object must stay at one address while subscribed.
EventSystem::EventSystem(World& world)
    : world_(world), input_(Input::Of(world)), ui_(world.Service<UiSystem>()) {
  // Input's own handler was subscribed when its service was made, so it applies the frame first.
  stage_ = world.OnStage(FrameStage::Input, [this] { Process(); });
  presses_.reserve(4);
  hits_.reserve(8);
}

// Hits are collected in visiting order and then reversed, so topmost first depends on UiSystem
// visiting graphics in drawing order.
void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
  struct Collector final : UiSystem::GraphicVisitor {
    Vector2 point;
    std::vector<RaycastResult>* out;
    void Visit(Graphic& g, const UiElementState& state) override {
      if (!g.raycastTarget || !state.blocksRaycasts) return;
      const Rect r = state.frame.ScreenRect();
      if (r.width > 0 && r.height > 0 && r.Contains(point)) out->push_back({&g.gameObject(), &g});
    }
  };
  out.clear();
  Collector collector;
  collector.point = screenPoint;
  collector.out = &out;
  ui_.VisitGraphics(ui_.Screen(), collector);
  std::reverse(out.begin(), out.end());
}

void EventSystem::Process() {
  for (const InputEvent& e : input_.pointerEventsThisFrame()) Handle(e);
}

void EventSystem::Handle(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  if (e.kind == Kind::PointerMove) {
    // Moves never touch presses_, which is why sliding off a button keeps its hold.
    if (e.targetPath.empty()) lastPosition_ = e.position;
    return;
  }
  // Stays the event's own position when Aimed finds no target, since Aimed writes it only on
  // success.
  Vector2 at = e.position;
  const Ref<Button> landed = Resolve(e, at);
  lastPosition_ = at;
  // A pointer that goes down again without having gone up first lets go of its old press.
  auto held = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointerId == e.pointerId; });
  Ref<Button> released;
  if (held != presses_.end()) {
    released = held->button;
    presses_.erase(held);
  }
  // The press is already erased when the button reacts. Down on A and up over B gives A PointerUp
  // with false and B nothing; a repeated down also passes false.
  if (released) released->PointerUp(e.pointerId, e.kind == Kind::PointerUp && landed == released);
  // A button that refuses the press is not recorded, so it gets no PointerUp later.
  if (e.kind == Kind::PointerDown && landed && landed->PointerDown(e.pointerId))
    presses_.push_back({e.pointerId, landed});
}

Ref<Button> EventSystem::Resolve(const InputEvent& e, Vector2& at) {
  if (!e.targetPath.empty()) return Aimed(e, at);
  at = e.position;
  return Hit(at);
}

// Only the front hit counts: a label inside a button finds that button, while a plain panel
// covering one yields null.
Ref<Button> EventSystem::Hit(Vector2 at) {
  RaycastAll(at, hits_);
  GameObject* top = hits_.empty() ? nullptr : hits_.front().gameObject.get();
  return top ? top->GetComponentInParent<Button>() : nullptr;
}

Vector2 EventSystem::Centre(const GameObject& object) {
  const Rect r = FrameOf(object, ui_.Screen()).ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

std::optional<Vector2> EventSystem::CentreOf(const std::string& path) {
  const Ref<GameObject> object = world_.FindByPath(path);
  if (!object || !OnEnabledCanvas(*object)) return std::nullopt;
  return Centre(*object);
}

// Skips the hit test, so covering graphics and blocksRaycasts do not matter here. Only a down
// logs, so one failed tap does not warn again on its up.
Ref<Button> EventSystem::Aimed(const InputEvent& e, Vector2& at) {
  const bool report = e.kind == InputEvent::Kind::PointerDown;
  const Ref<GameObject> object = world_.FindByPath(e.targetPath);
  if (!object) {
    if (report)
      Log::Warning("Pointer aimed at '{}': no active object has that path",
                   ShownPath(e.targetPath));
    return nullptr;
  }
  if (!OnEnabledCanvas(*object)) {
    if (report)
      Log::Warning("Pointer aimed at '{}': the object is not on an enabled canvas",
                   ShownPath(e.targetPath));
    return nullptr;
  }
  at = Centre(*object);
  Ref<Button> button = object->GetComponentInParent<Button>();
  if (!button && report)
    Log::Warning("Pointer aimed at '{}': no button there takes it", ShownPath(e.targetPath));
  return button;
}

}  // namespace engine

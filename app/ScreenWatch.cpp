/*
 * Keeps, from step to step, a list of the tagged enemies in view and the game time at which each
 * came into it. Watch rebuilds the list from the camera, the buttons and the enemies' colliders,
 * carrying start times over from the list before. OnScreenFor only reads that list, so its answer
 * is as fresh as the last Watch. HurtRecord reaches it through a callback set for the lifetime of
 * this object.
 */
#include "app/ScreenWatch.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/HurtRecord.h"

namespace app {
namespace {

const engine::BoxCollider2D* LiveBox(const engine::GameObject& object) {
  for (const auto& c : object.components())
    if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(c.get()); box && box->registered())
      return box;
  return nullptr;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}

// Width or height comes out zero or negative when the two do not meet: spans 0..10 and 15..20 give
// 10 - 15 = -5. OnScreen relies on that sign.
engine::Rect Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::min(a.xMax(), b.xMax()) - x, std::min(a.yMax(), b.yMax()) - y};
}

bool IsAncestorOrSelf(const engine::GameObject& ancestor, const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

}  // namespace

ScreenWatch::ScreenWatch(engine::World& world) : world_(world) {
  world_.Service<game::HurtRecord>().onScreenFor = [this](const engine::GameObject& enemy) {
    return OnScreenFor(enemy);
  };
}

// The callback holds `this`, so it must not outlive the object.
ScreenWatch::~ScreenWatch() { world_.Service<game::HurtRecord>().onScreenFor = nullptr; }

bool ScreenWatch::OnScreen(const engine::Rect& box) const {
  const engine::Rect part = Overlap(box, view_);
  if (part.width <= 0 || part.height <= 0) return false;
  // One button has to cover the whole visible part to hide it; two that cover half each do not.
  for (const engine::Rect& control : controls_)
    if (Inside(part, control)) return false;
  return true;
}

void ScreenWatch::Watch() {
  const engine::Ref<engine::Camera> camera = engine::Camera::main();
  next_.clear();
  if (!camera) {
    seen_.clear();
    return;
  }
  const engine::ScreenSize screen = world_.Service<engine::RenderSystem>().ScreenSize();
  view_ = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  controls_.clear();
  buttons_.clear();
  world_.FindObjectsOfType(buttons_);
  for (const engine::Ref<engine::Button>& b : buttons_)
    if (const auto layout = b->gameObject().GetComponent<engine::RectTransform>())
      controls_.push_back(layout->ScreenRect());
  tagged_.clear();
  world_.FindGameObjectsWithTag("Enemy", tagged_);
  const float now = world_.time().time;
  for (const engine::Ref<engine::GameObject>& object : tagged_) {
    const engine::BoxCollider2D* collider = LiveBox(*object);
    if (!collider) continue;
    const engine::Bounds b = collider->bounds();
    const engine::Vector3 a = camera->WorldToScreenPoint({b.min().x, b.max().y, 0});
    const engine::Vector3 z = camera->WorldToScreenPoint({b.max().x, b.min().y, 0});
    // The smaller coordinate and the absolute difference give a proper rectangle whichever way the
    // screen's y axis runs.
    const engine::Rect box{std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x),
                           std::abs(z.y - a.y)};
    if (!OnScreen(box)) continue;
    // An enemy absent from the last list starts at `now`, so leaving the view for a single step
    // restarts its time.
    float since = now;
    for (const Seen& s : seen_)
      if (s.object == object.get()) since = s.since;
    next_.push_back({object.get(), since});
  }
  std::swap(seen_, next_);
}

float ScreenWatch::OnScreenFor(const engine::GameObject& enemy) const {
  const float now = world_.time().time;
  // Several tagged children may sit under one enemy, and the one seen longest counts: in view
  // since 12.0 and asked at 13.5 gives 1.5.
  float longest = 0;
  for (const Seen& s : seen_)
    if (IsAncestorOrSelf(enemy, *s.object)) longest = std::max(longest, now - s.since);
  return longest;
}

}  // namespace app

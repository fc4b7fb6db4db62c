// For the summary: how long each enemy has been on screen, so a run records, for the hit that
// ended it, how long the player could see what hit them. An enemy counts as on screen while its
// collider (smaller than its sprite, so the times are on the short side) overlaps the camera's
// view outside every interface button; it is told to the world's HurtRecord at each hit.
// Watches only; changes nothing a run plays with, so seeded runs stay as they were.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

namespace engine {
class World;
}

namespace app {

class ScreenWatch {
 public:
  explicit ScreenWatch(engine::World& world);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // After each step: what is on screen now.
  void Watch();
  // Seconds the enemy on `enemy` (itself or a child tagged "Enemy") has been on screen; 0 when it
  // is not.
  float OnScreenFor(const engine::GameObject& enemy) const;

 private:
  struct Seen {
    const engine::GameObject* object;
    float since;  // game seconds
  };
  bool OnScreen(const engine::Rect& box) const;

  engine::World& world_;
  std::vector<Seen> seen_, next_;
  std::vector<engine::Ref<engine::GameObject>> tagged_;
  std::vector<engine::Ref<engine::Button>> buttons_;
  std::vector<engine::Rect> controls_;
  engine::Rect view_;
};

}  // namespace app

// What last hurt the player in a world: the kind of enemy whose contact the player took
// ("bouncer", "truck", "helicopter"), empty before any hit of the run; when the run took its first
// hit; and how long the enemy of the last hit had been on screen, as a watcher of the screen (the
// app's, for the summary) tells. Kept only for the summary's runs; nothing in play reads it.
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct HurtRecord {
  explicit HurtRecord(engine::World&) {}
  // A new run: no hit yet (the watcher stays).
  void Clear() {
    cause.clear();
    firstHitAt = lastSeenFor = -1;
  }

  std::string cause;
  float firstHitAt = -1;   // game seconds of the run's first hit; -1 before it
  float lastSeenFor = -1;  // seconds the enemy of the last hit had been on screen; -1 unknown
  // Seconds the enemy on `enemy` (or a child of it) has been on screen; null without a watcher.
  std::function<float(const engine::GameObject& enemy)> onScreenFor;
};

}  // namespace game

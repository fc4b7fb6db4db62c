// World-space lines and boxes that gameplay code queues during a frame (rays, colliders) and the
// caller draws once through its camera's view, then forgets. Off until F3 (or SetEnabled); while
// off, queued shapes are dropped at once so they cost nothing. The queue keeps its storage.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SdlTypes.h"
#include "engine/render/View2D.h"

namespace engine {

class Renderer2D;

class DebugDraw {
 public:
  struct Line {
    Vector2 from, to;  // world units
    Color color;
  };

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // F3 flips Enabled. Returns true when the event was that key.
  bool HandleEvent(const SDL_Event& event);

  void AddLine(Vector2 from, Vector2 to, Color color);
  void AddBox(const Bounds& box, Color color);
  // A box of `size` about `center`, turned by `angle` degrees counter-clockwise.
  void AddBox(Vector2 center, Vector2 size, float angle, Color color);

  // Draws the queue through `view` when enabled, then empties it.
  void Flush(Renderer2D& renderer, const View2D& view);
  const std::vector<Line>& Queued() const { return lines_; }

 private:
  bool enabled_ = false;
  std::vector<Line> lines_;
};

}  // namespace engine

/*
 * Queues coloured line segments in world units and converts them to pixels only in Flush. Boxes
 * are stored as four lines, so the queue holds a single kind of shape.
 */
#include "engine/render/DebugDraw.h"

#include <cmath>

#include <SDL.h>

#include "engine/render/Renderer2D.h"

namespace engine {

void DebugDraw::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) lines_.clear();
}

bool DebugDraw::HandleEvent(const SDL_Event& event) {
  // Key repeats are ignored, so holding F3 flips the drawing once.
  if (event.type != SDL_KEYDOWN || event.key.repeat || event.key.keysym.sym != SDLK_F3)
    return false;
  SetEnabled(!enabled_);
  return true;
}

void DebugDraw::AddLine(Vector2 from, Vector2 to, Color color) {
  if (enabled_) lines_.push_back({from, to, color});
}

void DebugDraw::AddBox(const Bounds& box, Color color) {
  AddBox(box.center, box.size(), 0.0f, color);
}

void DebugDraw::AddBox(Vector2 center, Vector2 size, float angle, Color color) {
  if (!enabled_) return;
  const float radians = angle * Mathf::Deg2Rad;
  // ax and ay are half the box's width and height along its turned axes. A 2x1 box at 0 degrees
  // gives (1, 0) and (0, 0.5).
  const Vector2 ax = Vector2{std::cos(radians), std::sin(radians)} * (size.x * 0.5f);
  const Vector2 ay = Vector2{-std::sin(radians), std::cos(radians)} * (size.y * 0.5f);
  const Vector2 corners[4] = {center - ax - ay, center + ax - ay, center + ax + ay,
                              center - ax + ay};
  // The corners go round the box, and % 4 joins the last to the first.
  for (int i = 0; i < 4; ++i) lines_.push_back({corners[i], corners[(i + 1) % 4], color});
}

void DebugDraw::Flush(Renderer2D& renderer, const View2D& view) {
  if (enabled_)
    for (const Line& line : lines_)
      renderer.DrawLine(view.WorldToScreen(line.from), view.WorldToScreen(line.to), line.color);
  // Emptied even when disabled, so no line lasts into the next frame.
  lines_.clear();
}

}  // namespace engine

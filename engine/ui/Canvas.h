// A screen overlay of interface objects: this object and its descendants draw above the world in
// screen space. A root canvas (no Canvas on any ancestor) covers the whole screen at its scale
// factor (its CanvasScaler's, else 1 pixel per unit); root canvases draw from the lowest
// sortingOrder up (equal orders in creation order), and within a canvas children draw in hierarchy
// order over their parents. A root canvas's own Transform still scales (about the screen's
// centre) and moves it, so a window that is a canvas of its own can grow in or slide up. A nested
// canvas draws in place in its parent's order (its sortingOrder and scaler are not used); while
// any canvas is disabled nothing below it draws or takes pointers. Graphics outside every canvas
// are not drawn.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/render/Display.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;

  bool isRootCanvas() const;
  // Screen pixels per canvas unit on a screen of `screen`.
  float scaleFactor(ScreenSize screen) const;
  std::uint64_t serial() const { return serial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t serial_ = 0;
};

}  // namespace engine

/*
 * Tells whether a canvas is a root and at what scale it shows, and keeps it registered with
 * UiSystem while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  // Starting at the parent keeps the canvas from finding itself, which would leave no canvas a
  // root.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFactor(ScreenSize screen) const {
  const Ref<CanvasScaler> scaler = gameObject().GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFactor(screen) : 1.0f;
}

void Canvas::Awake() {
  serial_ = world().Service<UiSystem>().NextSerial();
  world().Service<EventSystem>();  // pointers reach the interface from the first frame on
}

void Canvas::OnEnable() { world().Service<UiSystem>().Add(*this); }
void Canvas::OnDisable() { world().Service<UiSystem>().Remove(*this); }

}  // namespace engine

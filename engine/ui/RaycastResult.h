// One interface object under a pointer, as EventSystem::RaycastAll lists them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;  // the object of the graphic that was hit
  Ref<Graphic> graphic;
};

}  // namespace engine

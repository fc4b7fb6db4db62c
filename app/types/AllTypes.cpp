#include "app/types/AllTypes.h"

#include "demo/DemoTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace app {

void RegisterAllTypes(engine::Registry& r) {
  // Engine modules; anim before ui, whose animated properties it extends.
  engine::RegisterRenderTypes(r);
  engine::RegisterAnimTypes(r);
  engine::RegisterUiTypes(r);
  engine::RegisterAudioTypes(r);
  engine::RegisterPhysicsTypes(r);
  // The game, folder by folder (game/GameTypes.cpp).
  game::RegisterGameTypes(r);
  // The engine's example scenes.
  demo::RegisterDemoTypes(r);
}

}  // namespace app

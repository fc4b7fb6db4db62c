#include "app/types/AllTypes.h"

#include "demo/DemoTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioFacility.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace app {

void RegisterAllTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterAnimTypes();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
  engine::RegisterPhysicsTypes();
  game::RegisterGameTypes();
  demo::RegisterDemoTypes();
}

}  // namespace app

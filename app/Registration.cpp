/*
 * Gathers the separate registration calls into one: the engine's render, anim, UI and audio types
 * first, the demo's last.
 */
#include "app/Registration.h"

#include "demo/DemoTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioFacility.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace app {

void RegisterAllTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterAnimTypes();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
  demo::RegisterDemoTypes();
}

}  // namespace app

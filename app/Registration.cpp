#include "app/Registration.h"

#include "demo/DemoTypes.h"
#include "engine/audio/AudioFacility.h"
#include "engine/render/RenderTypes.h"

namespace app {

void RegisterAllTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterAudioTypes();
  demo::RegisterDemoTypes();
}

}  // namespace app

#include "app/Registration.h"

#include "demo/DemoTypes.h"
#include "engine/render/RenderTypes.h"

namespace app {

void RegisterAllTypes() {
  engine::RegisterRenderTypes();
  demo::RegisterDemoTypes();
}

}  // namespace app

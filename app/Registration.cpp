#include "app/Registration.h"

#include "demo/DemoTypes.h"
#include "game/GameTypes.h"

namespace app {

void RegisterAllTypes() {
  game::RegisterGameTypes();
  demo::RegisterDemoTypes();
}

}  // namespace app

#include "app/Registration.h"

#include "demo/DemoTypes.h"

namespace app {

void RegisterAllTypes() { demo::RegisterDemoTypes(); }

}  // namespace app

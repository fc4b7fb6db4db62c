// Registration of the demo behaviours used by the example scenes in assets/scenes/.
#pragma once

namespace demo {
void RegisterDemoTypes();
}

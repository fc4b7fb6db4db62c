// Registration of the demo behaviours used by the example scenes in assets/scenes/.
#pragma once

namespace engine {
class Registry;
}

namespace demo {
void RegisterDemoTypes(engine::Registry& r);
}  // namespace demo

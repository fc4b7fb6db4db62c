// Every type that scenes, templates and resources may name: the engine's modules, the game's and
// the demo scenes'. The executable and the fuzz targets register the same set.
#pragma once

namespace engine {
class Registry;
}

namespace app {
void RegisterAllTypes(engine::Registry& r);
}  // namespace app

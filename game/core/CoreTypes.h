// Registration of the game core: the GameState enumeration and the GameManager.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterCoreTypes(engine::Registry& r);
}  // namespace game

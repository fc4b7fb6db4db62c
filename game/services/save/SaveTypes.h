// Registration of the save store: the SaveKeys enumeration, the SaveManagerConfig asset and the
// SaveManager.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterSaveTypes(engine::Registry& r);
}  // namespace game

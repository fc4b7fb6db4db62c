// Registration of the prefab pools: the PoolManager and its PoolObject entries.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterPoolingTypes(engine::Registry& r);
}  // namespace game

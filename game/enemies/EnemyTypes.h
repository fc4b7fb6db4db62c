// Registration of the enemies, their groups and spawner, the projectile and the pooled effects.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterEnemyTypes(engine::Registry& registry);
}

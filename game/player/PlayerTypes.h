// Registers the player's types (input state, controller, animation event relay, HUD widgets)
// with the engine's registry.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterPlayerTypes(engine::Registry& registry);
}

// Registers the character motion types (CharacterController2D, CharacterSurfaceModifier and the
// CharacterControllerParameters record) with the engine's registry.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterMotionTypes(engine::Registry& r);
}  // namespace game

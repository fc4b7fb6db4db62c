// Registers the character motion types (CharacterController2D, CharacterSurfaceModifier and the
// CharacterControllerParameters record) with the engine's registry.
#pragma once

namespace game {
void RegisterMotionTypes();
}

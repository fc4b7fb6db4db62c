// Registration of the screen overlay (ScreenEffectsManager).
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterOverlayTypes(engine::Registry& r);
}  // namespace game

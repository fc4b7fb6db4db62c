// Registration of the window system, the menu controller, the game's windows and their buttons.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterUiTypes(engine::Registry& r);
}  // namespace game

// Registration of the splash, main menu and screenshot-sharing behaviours.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterFrontendTypes(engine::Registry& r);
}  // namespace game

// Registration of the world-and-camera behaviours.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterWorldTypes(engine::Registry& r);
}  // namespace game

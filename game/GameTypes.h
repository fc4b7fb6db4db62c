// Registration of the game's behaviours, records, enumerations and data assets, so that scenes,
// templates and resources can name them: one Register<Folder>Types per game folder, listed in
// GameTypes.cpp.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void RegisterGameTypes(engine::Registry& r);
}  // namespace game

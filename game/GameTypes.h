// Registration of the game's behaviours, records, enumerations and data assets, so that scenes,
// templates and resources can name them.
#pragma once

namespace game {
void RegisterGameTypes();
}

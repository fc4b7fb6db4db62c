// The play state of the game scene; the game manager sets the time scale on entering each.
#pragma once

#include <cstdint>

namespace game {

enum class GameState : std::int32_t { Waiting = 0, Playing = 1, Pause = 2, GameOver = 3 };

}  // namespace game

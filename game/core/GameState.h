// The play state of the game scene; the game manager sets the time scale on entering each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class GameState : std::int32_t { Waiting = 0, Playing = 1, Pause = 2, GameOver = 3 };

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<GameState, std::string_view>, 4> kGameStateNames{{
    {GameState::Waiting, "Waiting"},
    {GameState::Playing, "Playing"},
    {GameState::Pause, "Pause"},
    {GameState::GameOver, "GameOver"},
}};

}  // namespace game

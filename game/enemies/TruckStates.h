#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class TruckStates : std::int32_t { Idle = 0, Moving = 1, Crashed = 2 };

// Names as scene data writes them.
inline constexpr std::array<std::pair<TruckStates, std::string_view>, 3> kTruckStatesNames{{
    {TruckStates::Idle, "Idle"},
    {TruckStates::Moving, "Moving"},
    {TruckStates::Crashed, "Crashed"},
}};

}  // namespace game

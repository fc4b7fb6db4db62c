/*
 * Gives the bouncer's states fixed numeric values and pairs each with its text name, so a new
 * state needs an entry in both.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class BouncerState : std::int32_t { Idle = 0, Running = 1, Tackling = 2, Dying = 3 };

// Names as scene data writes them.
inline constexpr std::array<std::pair<BouncerState, std::string_view>, 4> kBouncerStateNames{{
    {BouncerState::Idle, "Idle"},
    {BouncerState::Running, "Running"},
    {BouncerState::Tackling, "Tackling"},
    {BouncerState::Dying, "Dying"},
}};

}  // namespace game

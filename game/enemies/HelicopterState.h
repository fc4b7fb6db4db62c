/*
 * Gives the helicopter's states fixed numbers and pairs each with its text name; a new state needs
 * a row in the table and a larger array size.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class HelicopterState : std::int32_t { Showing = 0, Attacking = 1, Dying = 2 };

// Names as scene data writes them.
inline constexpr std::array<std::pair<HelicopterState, std::string_view>, 3> kHelicopterStateNames{{
    {HelicopterState::Showing, "Showing"},
    {HelicopterState::Attacking, "Attacking"},
    {HelicopterState::Dying, "Dying"},
}};

}  // namespace game

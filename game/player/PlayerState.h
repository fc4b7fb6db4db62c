// What the player's character is doing; the player controller moves between these.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

// AttackingAir is kept for the animator's numbering; nothing enters it.
enum class PlayerState : std::int32_t {
  Idle = 0,
  Running = 1,
  Jumping = 2,
  Attacking = 3,
  AttackingAir = 4,
  Dying = 5
};

// Names as scene data writes them.
inline constexpr std::array<std::pair<PlayerState, std::string_view>, 6> kPlayerStateNames{{
    {PlayerState::Idle, "Idle"},
    {PlayerState::Running, "Running"},
    {PlayerState::Jumping, "Jumping"},
    {PlayerState::Attacking, "Attacking"},
    {PlayerState::AttackingAir, "AttackingAir"},
    {PlayerState::Dying, "Dying"},
}};

}  // namespace game

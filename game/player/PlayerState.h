// What the player's character is doing; the player controller moves between these.
#pragma once

#include <cstdint>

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

}  // namespace game

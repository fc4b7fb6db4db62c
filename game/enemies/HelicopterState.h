#pragma once

#include <cstdint>

namespace game {

enum class HelicopterState : std::int32_t { Showing = 0, Attacking = 1, Dying = 2 };

}  // namespace game

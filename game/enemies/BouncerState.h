#pragma once

#include <cstdint>

namespace game {

enum class BouncerState : std::int32_t { Idle = 0, Running = 1, Tackling = 2, Dying = 3 };

}  // namespace game

#pragma once

#include <cstdint>

namespace game {

enum class TruckStates : std::int32_t { Idle = 0, Moving = 1, Crashed = 2 };

}  // namespace game

// How a window shows and hides. Default is not an animation of its own: the window stack replaces
// it with its own default transition.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class WindowTransitionType : std::int32_t {
  Default = 0,
  ScaleChange = 1,         // scale 0 -> 1 with a springy overshoot; hiding shrinks it back
  FromBottomPosition = 2,  // slides up from below its rest position; hiding slides it back down
};

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<WindowTransitionType, std::string_view>, 3>
    kWindowTransitionTypeNames{{
        {WindowTransitionType::Default, "Default"},
        {WindowTransitionType::ScaleChange, "ScaleChange"},
        {WindowTransitionType::FromBottomPosition, "FromBottomPosition"},
    }};

}  // namespace game

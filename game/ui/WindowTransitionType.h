// How a window shows and hides. Default is not an animation of its own: the window stack replaces
// it with its own default transition.
#pragma once

#include <cstdint>

namespace game {

enum class WindowTransitionType : std::int32_t {
  Default = 0,
  ScaleChange = 1,         // scale 0 -> 1 with a springy overshoot; hiding shrinks it back
  FromBottomPosition = 2,  // slides up from below its rest position; hiding slides it back down
};

}  // namespace game

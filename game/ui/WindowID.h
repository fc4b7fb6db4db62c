// One identifier per window class; the menu controller finds the scene's windows by it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class WindowID : std::int32_t {
  None = 0,  // also what a window class without its own identifier answers
  QuitGamePopup = 1,
  PausePopup = 2,
  ConfigPopup = 3,
  GameOverPopup = 4,
  CreditsPopup = 5
};

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<WindowID, std::string_view>, 6> kWindowIDNames{{
    {WindowID::None, "None"},
    {WindowID::QuitGamePopup, "QuitGamePopup"},
    {WindowID::PausePopup, "PausePopup"},
    {WindowID::ConfigPopup, "ConfigPopup"},
    {WindowID::GameOverPopup, "GameOverPopup"},
    {WindowID::CreditsPopup, "CreditsPopup"},
}};

}  // namespace game

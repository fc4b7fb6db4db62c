// Opens a window from an on-screen button (bind the button's click to OnButtonClick): as the only
// window, closing the open ones, or above the current one, which stays visible.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/ui/WindowID.h"

namespace game {

class MenuButton : public engine::Behaviour {
 public:
  WindowID menuId = WindowID::None;
  bool isParentScreen = true;

  void OnButtonClick();
};

}  // namespace game

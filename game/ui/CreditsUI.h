// The credits window; its close button goes back to the window below.
#pragma once

#include "game/ui/MenuWindow.h"

namespace game {

class CreditsUI : public MenuWindow {
 public:
  WindowID ID() const override { return WindowID::CreditsPopup; }

  void OnClickClose();
};

}  // namespace game

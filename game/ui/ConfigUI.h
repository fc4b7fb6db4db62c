// The configuration window, a plain window (closed with a BackButton or the back key).
#pragma once

#include "game/ui/MenuWindow.h"

namespace game {

class ConfigUI : public MenuWindow {
 public:
  WindowID ID() const override { return WindowID::ConfigPopup; }
};

}  // namespace game

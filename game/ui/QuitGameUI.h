// The quit confirmation (the back key with no window open): pauses the game while it is open;
// yes quits through the engine's quit path, no closes it.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "game/ui/MenuWindow.h"

namespace game {

class QuitGameUI : public MenuWindow {
 public:
  WindowID ID() const override { return WindowID::QuitGamePopup; }

  void OnClickYesButton();
  void OnClickNoButton();

  void Start() override;

 private:
  void HandleStartShowAnimation();
  void HandleFinishHideAnimation();

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game

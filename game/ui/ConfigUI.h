// The configuration window, a plain window (closed with a BackButton or the back key). It lists
// the controls and (an addition) the assists: game speed 100 % / 80 %, a more forgiving jump and
// "menos destellos", each a button that switches it and names its state, and a reset button that
// turns them all off. A choice applies at once and is kept in the preferences.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/Assists.h"
#include "game/ui/MenuWindow.h"

namespace game {

class ConfigUI : public MenuWindow {
 public:
  // The labels of the assists' buttons; each is optional.
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::Text> jumpText;
  engine::Ref<engine::Text> flashesText;

  WindowID ID() const override { return WindowID::ConfigPopup; }

  void ToggleSpeed();
  void ToggleJump();
  void ToggleFlashes();
  void ResetAssists();

  void Start() override;

 private:
  void Toggle(bool AssistSet::*flag);
  void ShowAssists();

  engine::Subscription assistsChanged_;
};

}  // namespace game

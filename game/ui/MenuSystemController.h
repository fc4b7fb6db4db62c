// The stack of open windows: the top is the current window. Showing a window replaces the whole
// stack, a sub-window goes on top of it, going back pops the top and brings back the one below.
// A window counts as showing while it is on the stack; the menu controller is its only caller.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/WindowTransitionType.h"

namespace engine {
class Registry;
}

namespace game {

class MenuSystemController : public engine::Behaviour {
  friend void RegisterUiTypes(engine::Registry& r);  // the designer fields are private

 public:
  // The window shown, or null when it was missing or already on top.
  engine::Ref<MenuWindow> ShowWindow(engine::Ref<MenuWindow> window,
                                     WindowTransitionType transitionType);
  engine::Ref<MenuWindow> ShowSubWindow(engine::Ref<MenuWindow> subWindow,
                                        WindowTransitionType transitionType,
                                        bool hidePreviousWindow);
  void GoBack();
  void CloseAll();
  bool IsShowingWindow(const engine::Ref<MenuWindow>& menuWindow) const;
  int ShowingWindowsCount() const { return static_cast<int>(windowsHistory.size()); }

  engine::Ref<MenuWindow> CurrentWindow() const;
  // Whether the quiet time after the last stack operation has passed (unscaled time).
  bool CanHandleInput() const;

 private:
  float showAnimationTime = 0.3f;  // seconds
  float hideAnimationTime = 0.1f;  // seconds
  WindowTransitionType showTransitionType = WindowTransitionType::ScaleChange;
  float inputDelay = 0.3f;                              // seconds
  float lastInputTime = 0;                              // unscaled seconds
  std::vector<engine::Ref<MenuWindow>> windowsHistory;  // top at the back
};

}  // namespace game

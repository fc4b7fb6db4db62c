/*
 * Keeps the open windows in one vector whose back is the current window, and drives their Show and
 * Hide as entries come and go. Opening starts the show before pushing the window; closing pops it
 * before starting the hide, so whatever a finished hide triggers already sees the shorter stack.
 * Operations that change the stack stamp lastInputTime, which CanHandleInput compares with the
 * unscaled clock.
 */
#include "game/ui/MenuSystemController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

engine::Ref<MenuWindow> MenuSystemController::CurrentWindow() const {
  return windowsHistory.empty() ? nullptr : windowsHistory.back();
}

// The comparison is strict: with a delay of 0.3, an operation at 10.0 blocks input up to and
// including 10.3. The operations here don't check it themselves, so the caller has to ask.
bool MenuSystemController::CanHandleInput() const {
  return engine::Time::unscaledTime() > lastInputTime + inputDelay;
}

engine::Ref<MenuWindow> MenuSystemController::ShowWindow(engine::Ref<MenuWindow> window,
                                                         WindowTransitionType transitionType) {
  if (!window) {
    engine::Log::Error("Cant show a null window");
    return nullptr;
  }
  if (window == CurrentWindow()) return nullptr;
  // The requested window may itself be lower in the stack: with A under B, showing A hides both,
  // and A's Show then stops the hide just begun on it.
  if (CurrentWindow()) CloseAll();
  // Default must be resolved before Show, which has no animation for it and records the type it is
  // given for the later hide.
  if (transitionType == WindowTransitionType::Default) transitionType = showTransitionType;
  window->Show(showAnimationTime, transitionType, {});
  windowsHistory.push_back(window);
  lastInputTime = engine::Time::unscaledTime();
  return window;
}

engine::Ref<MenuWindow> MenuSystemController::ShowSubWindow(engine::Ref<MenuWindow> subWindow,
                                                            WindowTransitionType transitionType,
                                                            bool hidePreviousWindow) {
  if (!subWindow) {
    engine::Log::Warning("Attepting to show null window");
    return nullptr;
  }
  // The previous window is hidden but not popped, so it still counts as showing and GoBack can
  // return to it.
  if (hidePreviousWindow)
    if (engine::Ref<MenuWindow> previous = CurrentWindow())
      previous->Hide(hideAnimationTime, previous->myEntryAnimation, {});
  if (transitionType == WindowTransitionType::Default) transitionType = showTransitionType;
  subWindow->Show(showAnimationTime, transitionType, {});
  windowsHistory.push_back(subWindow);
  lastInputTime = engine::Time::unscaledTime();
  return subWindow;
}

void MenuSystemController::GoBack() {
  engine::Ref<MenuWindow> window = CurrentWindow();
  if (!window) return;
  windowsHistory.pop_back();
  engine::Ref<MenuWindow> previous = CurrentWindow();
  // The stack may have changed by the time the hide ends: bring back only the window that is on
  // top then, and only if it is the one this back uncovered.
  auto comeBack = [self = engine::Ref<MenuSystemController>(this), previous] {
    if (!self) return;
    engine::Ref<MenuWindow> current = self->CurrentWindow();
    // With B on top of A, going back hides B; if C is opened before that hide ends, the current
    // window is C and A stays hidden.
    if (!current || !previous || current->ID() != previous->ID()) return;
    current->Show(self->showAnimationTime, current->myEntryAnimation, {});
  };
  window->Hide(hideAnimationTime, window->myEntryAnimation, comeBack);
  lastInputTime = engine::Time::unscaledTime();
}

void MenuSystemController::CloseAll() {
  if (windowsHistory.empty()) return;
  while (!windowsHistory.empty()) {
    engine::Ref<MenuWindow> window = windowsHistory.back();
    // Popping before Hide matters when the hide time is 0: the finish event then fires inside the
    // call, and the last window's handlers must find the stack empty.
    windowsHistory.pop_back();
    if (window) window->Hide(hideAnimationTime, window->myEntryAnimation, {});
  }
  lastInputTime = engine::Time::unscaledTime();
}

bool MenuSystemController::IsShowingWindow(const engine::Ref<MenuWindow>& menuWindow) const {
  return menuWindow && std::find(windowsHistory.begin(), windowsHistory.end(), menuWindow) !=
                           windowsHistory.end();
}

}  // namespace game

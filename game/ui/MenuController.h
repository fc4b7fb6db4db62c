// The one object through which the game opens and closes windows: it registers the scene's windows
// under their WindowID, passes show, sub-window and back requests to the window stack on its own
// object, and handles the back key (Escape, the gamepad's east button, a phone's back key): with
// no window open it asks whether to quit, otherwise it closes the top window, except the game-over
// window, which stays until one of its buttons is used.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/MenuSystemController.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/WindowID.h"
#include "game/ui/WindowTransitionType.h"

namespace game {

using MenuControllerEvent = engine::Event<>;

class MenuController : public engine::Behaviour {
 public:
  // The controller created last; null once its scene has gone.
  static engine::Ref<MenuController> Instance() { return _instance; }

  // Re-raise every registered window's animation events.
  MenuControllerEvent OnStartShowWindow;
  MenuControllerEvent OnFinishShowWindow;
  MenuControllerEvent OnStartHideWindow;
  MenuControllerEvent OnFinishHideWindow;
  std::vector<engine::Ref<MenuWindow>> menuWindows;

  // The window stack on this object.
  engine::Ref<MenuSystemController> MenuSystem();
  // Throws engine::KeyError naming the identifier when no window is registered under it.
  engine::Ref<MenuWindow> GetWindowByID(WindowID windowID) const;
  engine::Ref<MenuWindow> ShowWindow(WindowID windowID, WindowTransitionType transitionType);
  engine::Ref<MenuWindow> ShowWindow(engine::Ref<MenuWindow> screenToShow,
                                     WindowTransitionType transitionType);
  engine::Ref<MenuWindow> ShowSubWindow(WindowID windowID, WindowTransitionType transitionType,
                                        bool hidePreviousWindow);
  engine::Ref<MenuWindow> ShowSubWindow(engine::Ref<MenuWindow> screenToShow,
                                        WindowTransitionType transitionType,
                                        bool hidePreviousWindow);
  bool IsWindowShowing(WindowID windowID);
  void GoBack();
  int WindowShowingCount();
  // Quits through the engine's quit path (the save file is written on the way).
  void QuitGame();

  // Opens the game-over window with the stack's default transition (the game manager's
  // RunEvents::ShowGameOverPopup).
  void ShowGameOverPopup();

  void Awake() override;
  // The back key.
  void Update() override;

 private:
  bool BackKeyPressed() const;
  // Re-raises a window's animation event as one of this controller's.
  void Forward(MenuWindowEvent& from, MenuControllerEvent& to);
  // Registers the window; false (with an error) when its identifier is taken.
  bool RegisterWindow(const engine::Ref<MenuWindow>& window);

  std::unordered_map<WindowID, engine::Ref<MenuWindow>> menuWindowsDictionary;
  engine::Ref<MenuSystemController> _menuSystem;
  std::vector<engine::Subscription> forwarding_;  // lives as long as this controller
  engine::Subscription gameOver_;

  inline static engine::Ref<MenuController> _instance;
};

}  // namespace game

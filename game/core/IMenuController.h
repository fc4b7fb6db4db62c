// What the game flow asks of the scene's menu controller. The menus sit above core, so the menu
// controller registers itself here when it is created, and the game manager reaches it through
// Current() (null once that controller's scene has gone).
#pragma once

#include "engine/core/Object.h"

namespace game {

class IMenuController {
 public:
  // Opens the game-over window with the stack's default transition.
  virtual void ShowGameOverPopup() = 0;

  static engine::Ref<IMenuController> Current() { return current_; }
  static void SetCurrent(engine::Ref<IMenuController> controller) {
    current_ = std::move(controller);
  }

 protected:
  ~IMenuController() = default;

 private:
  inline static engine::Ref<IMenuController> current_;
};

}  // namespace game

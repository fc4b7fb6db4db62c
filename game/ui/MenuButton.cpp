/*
 * Finds the window by menuId at each click and picks the way to open it. An identifier without a
 * registered window makes the lookup throw.
 */
#include "game/ui/MenuButton.h"

#include "game/ui/MenuController.h"

namespace game {

void MenuButton::OnButtonClick() {
  const engine::Ref<MenuController> menu = MenuController::Instance();
  const engine::Ref<MenuWindow> window = menu->GetWindowByID(menuId);
  if (isParentScreen)
    menu->ShowWindow(window, WindowTransitionType::Default);
  else
    menu->ShowSubWindow(window, WindowTransitionType::Default, false);
}

}  // namespace game

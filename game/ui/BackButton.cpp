/*
 * Passes the click to the current MenuController, whose window stack does the closing.
 */
#include "game/ui/BackButton.h"

#include "game/ui/MenuController.h"

namespace game {

void BackButton::OnClickButton() { MenuController::Instance()->GoBack(); }

}  // namespace game

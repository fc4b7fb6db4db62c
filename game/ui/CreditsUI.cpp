/*
 * Closes through the controller, so the click acts on whichever window is on top.
 */
#include "game/ui/CreditsUI.h"

#include "game/ui/MenuController.h"

namespace game {

void CreditsUI::OnClickClose() { MenuController::Instance()->GoBack(); }

}  // namespace game

#include "game/ui/CreditsUI.h"

#include "engine/core/data/Registry.h"
#include "game/ui/MenuController.h"

namespace game {

void CreditsUI::Register(engine::Registry& registry) {
  registry.Component<CreditsUI>("CreditsUI")
      .Inherit("MenuWindow")
      .Operation("OnClickClose", &CreditsUI::OnClickClose);
}

void CreditsUI::OnClickClose() { MenuController::Instance()->GoBack(); }

}  // namespace game

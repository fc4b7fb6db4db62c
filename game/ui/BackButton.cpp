#include "game/ui/BackButton.h"

#include "engine/core/data/Registry.h"
#include "game/ui/MenuController.h"

namespace game {

void BackButton::Register(engine::Registry& registry) {
  registry.Component<BackButton>("BackButton")
      .Operation("OnClickButton", &BackButton::OnClickButton);
}

void BackButton::OnClickButton() { MenuController::Instance()->GoBack(); }

}  // namespace game

#include "game/ui/UiTypes.h"

#include "engine/core/data/Registry.h"
#include "game/ui/BackButton.h"
#include "game/ui/ConfigUI.h"
#include "game/ui/CreditsUI.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/MenuButton.h"
#include "game/ui/MenuController.h"
#include "game/ui/MenuSystemController.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/OpenLinkButton.h"
#include "game/ui/PauseOnFocusLoss.h"
#include "game/ui/PauseUI.h"
#include "game/ui/QuitGameUI.h"
#include "game/ui/ScoreUIController.h"
#include "game/ui/WindowID.h"
#include "game/ui/WindowTransitionType.h"

namespace game {

void RegisterUiTypes(engine::Registry& registry) {
  registry.Enum("WindowID", kWindowIDNames);
  registry.Enum("WindowTransitionType", kWindowTransitionTypeNames);
  MenuWindow::Register(registry);  // before the windows, which inherit its fields
  MenuSystemController::Register(registry);
  MenuController::Register(registry);
  MenuButton::Register(registry);
  BackButton::Register(registry);
  PauseUI::Register(registry);
  GameOverUI::Register(registry);
  QuitGameUI::Register(registry);
  CreditsUI::Register(registry);
  ConfigUI::Register(registry);
  ScoreUIController::Register(registry);
  OpenLinkButton::Register(registry);
  PauseOnFocusLoss::Register(registry);
}

}  // namespace game

#include "game/frontend/FrontendTypes.h"

#include "game/frontend/HighscoreScreenshotController.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/ScreenshotController.h"
#include "game/frontend/ScreenshotHiddenObject.h"
#include "game/frontend/ShareScreenshotButton.h"
#include "game/frontend/SplashscreenController.h"

namespace game {

void RegisterFrontendTypes(engine::Registry& registry) {
  SplashscreenController::Register(registry);
  MainMenuController::Register(registry);
  ScreenshotController::Register(registry);
  ScreenshotHiddenObject::Register(registry);
  HighscoreScreenshotController::Register(registry);
  ShareScreenshotButton::Register(registry);
}

}  // namespace game

/*
 * Makes the front end's behaviours known to the registry, with the fields and operations that can
 * be reached by name. Each chain ties a string to a class and further strings to pointers to its
 * members. The strings are separate from the C++ names, so renaming a member does not change the
 * name it is registered under.
 */
#include "game/frontend/FrontendTypes.h"

#include "engine/core/data/Registry.h"
#include "game/frontend/DailyStreetLabel.h"
#include "game/frontend/DailyStreetRun.h"
#include "game/frontend/HighscoreScreenshotController.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/ScreenshotController.h"
#include "game/frontend/ScreenshotHiddenObject.h"
#include "game/frontend/ShareScreenshotButton.h"
#include "game/frontend/SplashscreenController.h"

namespace game {

void RegisterFrontendTypes(engine::Registry& r) {
  // mainMenuScene is private; naming it here works because the class declares this function a
  // friend. MainMenuController and ScreenshotController rely on the same.
  r.Component<SplashscreenController>("SplashscreenController")
      .Field("mainMenuScene", &SplashscreenController::mainMenuScene)
      .Operation("OnFinishSplashAnimation", &SplashscreenController::OnFinishSplashAnimation)
      .Operation("PlayTavraSound", &SplashscreenController::PlayTavraSound)
      .Operation("PlayBriskoSound", &SplashscreenController::PlayBriskoSound);
  r.Component<MainMenuController>("MainMenuController")
      .Field("OverlayColor", &MainMenuController::OverlayColor)
      .Field("gameScene", &MainMenuController::gameScene)
      .Field("myAnimator", &MainMenuController::myAnimator)
      .Operation("StartLoadingGame", &MainMenuController::StartLoadingGame)
      .Operation("StartDailyGame", &MainMenuController::StartDailyGame)
      .Operation("PlayBackgroundMusic", &MainMenuController::PlayBackgroundMusic)
      .Operation("OnFinishLoadingAnimation", &MainMenuController::OnFinishLoadingAnimation);
  r.Component<ScreenshotController>("ScreenshotController")
      .Field("shareText", &ScreenshotController::shareText)
      .Operation("ShareScreenShot", &ScreenshotController::ShareScreenShot);
  // Registered without fields or operations, as it has nothing to set or call by name.
  r.Component<ScreenshotHiddenObject>("ScreenshotHiddenObject");
  r.Component<HighscoreScreenshotController>("HighscoreScreenshotController")
      .Field("myCanvas", &HighscoreScreenshotController::myCanvas)
      .Field("higscoreText", &HighscoreScreenshotController::higscoreText)
      .Field("dayText", &HighscoreScreenshotController::dayText);
  r.Component<DailyStreetRun>("DailyStreetRun");
  // This dayText and the one of HighscoreScreenshotController are separate fields; each name
  // belongs to its own component.
  r.Component<DailyStreetLabel>("DailyStreetLabel").Field("dayText", &DailyStreetLabel::dayText);
  r.Component<ShareScreenshotButton>("ShareScreenshotButton")
      .Operation("OnClickButton", &ShareScreenshotButton::OnClickButton);
}

}  // namespace game

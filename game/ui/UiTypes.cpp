/*
 * Ties the window system's enums, classes, fields and methods to the strings that data uses for
 * them. Enums come first, then the base window, then the controllers, buttons and windows. A Field
 * entry exposes a member through its pointer, and an Operation entry exposes a method such as a
 * button's click handler. The strings stand apart from the C++ identifiers, so a member can be
 * renamed freely as long as its string stays.
 */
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

void RegisterUiTypes(engine::Registry& r) {
  // The names come from the table beside the enum. A new window identifier needs its own pair
  // there and a larger array size, or it has no name here.
  r.Enum("WindowID", kWindowIDNames);
  r.Enum("WindowTransitionType", kWindowTransitionTypeNames);
  // The windows inherit the base window's fields, so it comes first.
  r.Component<MenuWindow>("MenuWindow")
      .Field("myEntryAnimation", &MenuWindow::myEntryAnimation)
      .Field("myCanvas", &MenuWindow::myCanvas)
      .Field("myCanvasGroup", &MenuWindow::myCanvasGroup)
      .Field("backgroundCanvasGroup", &MenuWindow::backgroundCanvasGroup)
      .Field("backgroundTargetAlpha", &MenuWindow::backgroundTargetAlpha)
      .Field("hiddenPositionOffset", &MenuWindow::hiddenPositionOffset);
  r.Component<MenuSystemController>("MenuSystemController")
      .Field("showAnimationTime", &MenuSystemController::showAnimationTime)
      .Field("hideAnimationTime", &MenuSystemController::hideAnimationTime)
      .Field("showTransitionType", &MenuSystemController::showTransitionType)
      .Field("inputDelay", &MenuSystemController::inputDelay);
  // GoBack and QuitGame are exposed as operations, so data can reach them by name as it does the
  // buttons' handlers.
  r.Component<MenuController>("MenuController")
      .Field("menuWindows", &MenuController::menuWindows)
      .Operation("GoBack", &MenuController::GoBack)
      .Operation("QuitGame", &MenuController::QuitGame);
  r.Component<MenuButton>("MenuButton")
      .Field("menuId", &MenuButton::menuId)
      .Field("isParentScreen", &MenuButton::isParentScreen)
      .Operation("OnButtonClick", &MenuButton::OnButtonClick);
  r.Component<BackButton>("BackButton").Operation("OnClickButton", &BackButton::OnClickButton);
  // Inherit brings in the base window's six fields, such as myCanvas, so only the additions are
  // listed. The music and sound switches stay out because their values come from the save store
  // each time the window shows.
  r.Component<PauseUI>("PauseUI")
      .Inherit("MenuWindow")
      .Field("musicButtonImage", &PauseUI::musicButtonImage)
      .Field("fxButtonImage", &PauseUI::fxButtonImage)
      .Field("enabledButtonColor", &PauseUI::enabledButtonColor)
      .Field("disabledButtonColor", &PauseUI::disabledButtonColor)
      .Operation("OnClickMusicButton", &PauseUI::OnClickMusicButton)
      .Operation("OnClickFxButton", &PauseUI::OnClickFxButton)
      .Operation("OnClickCreditsButton", &PauseUI::OnClickCreditsButton)
      .Operation("OnClickCloseButton", &PauseUI::OnClickCloseButton);
  r.Component<GameOverUI>("GameOverUI")
      .Inherit("MenuWindow")
      .Field("myAnimator", &GameOverUI::myAnimator)
      .Field("highscoreText", &GameOverUI::highscoreText)
      .Field("scoreText", &GameOverUI::scoreText)
      .Field("recordOnly", &GameOverUI::recordOnly)
      .Field("assistsText", &GameOverUI::assistsText)
      .Operation("Retry", &GameOverUI::Retry)
      .Operation("Exit", &GameOverUI::Exit);
  // Adds no fields of its own: what data can set on this window is what it inherits.
  r.Component<QuitGameUI>("QuitGameUI")
      .Inherit("MenuWindow")
      .Operation("OnClickYesButton", &QuitGameUI::OnClickYesButton)
      .Operation("OnClickNoButton", &QuitGameUI::OnClickNoButton);
  r.Component<CreditsUI>("CreditsUI")
      .Inherit("MenuWindow")
      .Operation("OnClickClose", &CreditsUI::OnClickClose);
  r.Component<ConfigUI>("ConfigUI")
      .Inherit("MenuWindow")
      .Field("speedText", &ConfigUI::speedText)
      .Field("jumpText", &ConfigUI::jumpText)
      .Field("flashesText", &ConfigUI::flashesText)
      .Operation("ToggleSpeed", &ConfigUI::ToggleSpeed)
      .Operation("ToggleJump", &ConfigUI::ToggleJump)
      .Operation("ToggleFlashes", &ConfigUI::ToggleFlashes)
      .Operation("ResetAssists", &ConfigUI::ResetAssists);
  // Has no operation, since its work runs from Update and not from a click.
  r.Component<ScoreUIController>("ScoreUIController")
      .Field("scoreText", &ScoreUIController::scoreText);
  r.Component<OpenLinkButton>("OpenLinkButton")
      .Field("url", &OpenLinkButton::url)
      .Operation("OnClickButton", &OpenLinkButton::OnClickButton);
  // The name alone is enough: the class has no fields, and its work is done in the overridden
  // OnApplicationPause.
  r.Component<PauseOnFocusLoss>("PauseOnFocusLoss");
}

}  // namespace game

/*
 * Drives the windows as a player would, through their click handlers and the back key, and checks
 * their effect on the game state, the time scale and the stored settings. The game scene starts in
 * a waiting state, so a test that needs a running game calls Play first. SettleWindows lets the
 * window transitions finish: what is checked before it must hold at once, what is checked after it
 * only when a window is fully shown or hidden.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioFacility.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Links.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/CreditsUI.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/MenuButton.h"
#include "game/ui/OpenLinkButton.h"
#include "game/ui/PauseUI.h"
#include "game/ui/QuitGameUI.h"
#include "support/MenuFixture.h"

namespace game_test {
namespace {

using game::GameState;
using game::WindowID;
using game::WindowTransitionType;

// Two seconds' worth of frames, and one more to be past the end of the wait. After only kFps
// frames the game is still Waiting, as a case below uses.
constexpr int kFramesToPlaying = 2 * kFps + 1;

class GameWindowsTest : public MenuTest {
 protected:
  // Each test starts with the game scene loaded and no window open.
  GameWindowsTest() { LoadGame(); }
  void Play() {
    Step(kFramesToPlaying);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(manager().gameState, GameState::Playing);
  }
  game::PauseUI& pause() { return window<game::PauseUI>("Pause"); }
  game::GameOverUI& gameOver() { return window<game::GameOverUI>("GameOver"); }
  bool Showing(WindowID id) { return menu().IsWindowShowing(id); }
  void OpenPause() {
    menu().ShowWindow(WindowID::PausePopup, WindowTransitionType::Default);
    SettleWindows();
  }
};

TEST_F(GameWindowsTest, ThePauseWindowPausesUntilItHasHidden) {
  Play();
  OpenPause();
  EXPECT_EQ(manager().gameState, GameState::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  pause().OnClickCloseButton();
  // Two frames are fewer than the hiding takes. The game may run again only once the window is
  // gone, not at the click.
  Step(2);
  EXPECT_EQ(manager().gameState, GameState::Pause) << "still hiding";
  SettleWindows();
  EXPECT_EQ(manager().gameState, GameState::Playing);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameWindowsTest, PauseThenCreditsThenBackKeepsTheGamePaused) {
  Play();
  OpenPause();
  pause().OnClickCreditsButton();
  SettleWindows();
  EXPECT_FALSE(pause().IsCanvasActive()) << "the credits window hides the pause window";
  EXPECT_EQ(manager().gameState, GameState::Pause);
  window<game::CreditsUI>("Credits").OnClickClose();
  // Every frame is checked, because a slip into Playing between the two windows could last a
  // single frame and be over by the end.
  for (int i = 0; i < kFps / 2; ++i) {
    Step();
    ASSERT_EQ(manager().gameState, GameState::Pause) << "frame " << i;
  }
  EXPECT_TRUE(pause().IsCanvasActive()) << "the pause window came back";
  EXPECT_EQ(menu().WindowShowingCount(), 1);
  pause().OnClickCloseButton();
  SettleWindows();
  EXPECT_EQ(manager().gameState, GameState::Playing);
}

TEST_F(GameWindowsTest, BackKeySequences) {
  Play();
  PressBack();
  EXPECT_TRUE(Showing(WindowID::QuitGamePopup)) << "no window open: the quit confirmation";
  EXPECT_EQ(manager().gameState, GameState::Pause);
  // The first press opened the quit window; once that has settled, the second one closes it and
  // play goes on.
  SettleWindows();
  PressBack();
  SettleWindows();
  EXPECT_EQ(menu().WindowShowingCount(), 0);
  EXPECT_EQ(manager().gameState, GameState::Playing);

  OpenPause();
  pause().OnClickCreditsButton();
  SettleWindows();
  // The window counts as showing right after the key press, while its canvas is checked only after
  // the transition.
  PressBack();
  EXPECT_TRUE(Showing(WindowID::PausePopup));
  EXPECT_FALSE(Showing(WindowID::CreditsPopup));
  SettleWindows();
  EXPECT_TRUE(pause().IsCanvasActive());
  PressBack();
  SettleWindows();
  EXPECT_EQ(menu().WindowShowingCount(), 0);

  menu().ShowWindow(WindowID::GameOverPopup, WindowTransitionType::Default);
  SettleWindows();
  for (const SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    PressKey(back);
    SettleWindows();
    EXPECT_TRUE(Showing(WindowID::GameOverPopup)) << "its buttons are the only way on";
    EXPECT_TRUE(gameOver().IsCanvasActive());
    EXPECT_EQ(menu().WindowShowingCount(), 1);
  }
  // Called directly, GoBack does close the game-over window; only the key is held off. With no
  // window left, the next key press asks about quitting.
  menu().GoBack();
  SettleWindows();
  PressKey(SDLK_AC_BACK);
  EXPECT_TRUE(Showing(WindowID::QuitGamePopup)) << "the phone's back key is the back key too";
}

TEST_F(GameWindowsTest, FirstPauseTurnsBothSwitchesOnAndTheyAreKept) {
  Play();
  OpenPause();
  EXPECT_TRUE(pause().IsMusicOn());
  EXPECT_TRUE(pause().IsFxOn());
  auto& audio = engine::AudioFacility::Instance()->manager();
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.8f);
  // Read with false as the fallback, so true proves that opening the window stored the switch.
  EXPECT_TRUE(game::SaveManager::Instance().Load<bool>(game::SaveKeys::MusicOn, false));
  pause().OnClickMusicButton();
  // Only the music goes silent: the effects button keeps its enabled colour.
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0);
  EXPECT_EQ(pause().musicButtonImage->color, pause().disabledButtonColor);
  EXPECT_EQ(pause().fxButtonImage->color, pause().enabledButtonColor);
  world->SendApplicationPause(true);  // written to the save file
  Restart();
  // The windows now belong to a new scene, so the state of the switches can come only from the
  // saved values.
  LoadGame();
  Play();
  OpenPause();
  EXPECT_FALSE(pause().IsMusicOn()) << "kept across a restart";
  EXPECT_TRUE(pause().IsFxOn());
}

TEST_F(GameWindowsTest, TheGameOverWindowShowsTheScoreOrTheNewHighscore) {
  struct Case {
    // The run below reaches 3. A stored 100 is not beaten and gives the plain title; a stored 1
    // is, and gives the record title and the trophy.
    std::int32_t storedBest;
    const char* title;
  };
  for (const Case c : {Case{100, "SCORE: "}, Case{1, "¡NUEVO HIGHSCORE!"}}) {
    Restart();
    // Stored before the game scene loads, so that the run starts with this best score.
    game::SaveManager::Instance().Save<std::int32_t>(game::SaveKeys::MaxScore, c.storedBest);
    LoadGame();
    Play();
    // Three and a half seconds of play: the half keeps the score at 3, well away from the change
    // to 4.
    Step(3 * kFps + kFps / 2);
    menu().ShowWindow(WindowID::GameOverPopup, WindowTransitionType::Default);
    // The texts are checked without settling, as they must be right from the first moment the
    // window shows.
    EXPECT_EQ(gameOver().highscoreText->text, c.title);
    EXPECT_EQ(gameOver().scoreText->text, "3 MTS");
    ASSERT_TRUE(gameOver().recordOnly);
    EXPECT_EQ(gameOver().recordOnly->activeSelf(), c.storedBest < 3) << "the trophy: a record only";
    EXPECT_FALSE(gameOver().myAnimator->enabled());
    SettleWindows();
    EXPECT_TRUE(gameOver().myAnimator->enabled()) << "on once fully shown";
    menu().GoBack();
    SettleWindows();
    EXPECT_FALSE(gameOver().myAnimator->enabled());
  }
}

TEST_F(GameWindowsTest, AMenuButtonOpensItsWindowAloneOrAboveTheCurrentOne) {
  OpenPause();
  auto& button = world->CreateGameObject("Button").AddComponent<game::MenuButton>();
  button.menuId = WindowID::CreditsPopup;
  // False opens the window above the current one, so two are showing. True, further down, hides
  // those already there and leaves one.
  button.isParentScreen = false;
  button.OnButtonClick();
  SettleWindows();
  EXPECT_EQ(menu().WindowShowingCount(), 2);
  EXPECT_TRUE(pause().IsCanvasActive()) << "left visible";
  button.menuId = WindowID::ConfigPopup;
  button.isParentScreen = true;
  button.OnButtonClick();
  SettleWindows();
  EXPECT_EQ(menu().WindowShowingCount(), 1);
  EXPECT_TRUE(Showing(WindowID::ConfigPopup));
  EXPECT_FALSE(pause().IsCanvasActive());
}

// Mended: closing a pausing window used to set Playing whatever the state before, so a dead run
// counted on and could store a best score that was never reached.
TEST_F(GameWindowsTest, ClosingAPausingWindowRestoresTheStateItPaused) {
  // Each case brings the game into a state, opens and closes the quit window, and expects that
  // same state back with time running.
  struct Case {
    const char* name;
    bool dead;
    int framesBefore;  // after the scene's first frame
    GameState expected;
  };
  // The waiting case has to stay last: the check after the loop looks at the run it leaves behind.
  for (const Case c : {Case{"dead run", true, kFramesToPlaying, GameState::GameOver},
                       Case{"playing", false, kFramesToPlaying, GameState::Playing},
                       Case{"waiting", false, kFps, GameState::Waiting}}) {
    Restart();
    LoadGame();
    Step(c.framesBefore);
    if (c.dead) {
      playerDeath.Raise();
      // Four seconds are enough for the game-over window to appear after the death, so that it can
      // be closed before the quit window opens.
      Step(4 * kFps);
      menu().GoBack();  // the game-over window closes with the back key
      SettleWindows();
    }
    // Noted before the quit window opens, to compare with the score after the extra seconds below.
    const int score = manager().Score();
    PressBack();  // the quit confirmation
    SettleWindows();
    window<game::QuitGameUI>("Quit").OnClickNoButton();
    SettleWindows();
    EXPECT_EQ(manager().gameState, c.expected) << c.name;
    EXPECT_EQ(engine::Time::timeScale(), 1) << c.name;
    // Long enough for a second game-over window to appear if the death were handled again. It also
    // ends the wait of the last case, which had used one of its two seconds.
    Step(3 * kFps + 1);
    EXPECT_EQ(menu().WindowShowingCount(), 0) << c.name << ": no second game-over window";
    if (c.dead) {
      EXPECT_EQ(manager().Score(), score) << "a dead run does not count on";
    }
  }
  EXPECT_EQ(manager().gameState, GameState::Playing) << "the wait went on into play";
}

TEST_F(GameWindowsTest, ADeathDuringThePauseEndsTheRunOnceTimeRunsAgain) {
  Play();
  OpenPause();
  playerDeath.Raise();
  EXPECT_EQ(manager().gameState, GameState::GameOver);
  // The same four seconds that bring up the window in a running game do nothing here, as the delay
  // counts game time and the scale is 0.
  Step(4 * kFps);
  EXPECT_FALSE(Showing(WindowID::GameOverPopup)) << "game time is frozen";
  pause().OnClickCloseButton();
  SettleWindows();
  // Closing the window must not bring back Playing, the state from before the pause, as the death
  // came in between.
  EXPECT_EQ(manager().gameState, GameState::GameOver);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Step(3 * kFps);
  EXPECT_TRUE(Showing(WindowID::GameOverPopup));
}

// Mended: in a scene without a game manager the pausing windows used to make one, which then
// outlived the scene, counted a score in the menu and met the game scene's own manager.
TEST_F(GameWindowsTest, WithoutAGameManagerThePausingWindowsMakeNone) {
  // Replaces the game scene that the constructor loaded. The check after it makes sure that the
  // scene's manager went with it.
  Load("MainMenu", Windows());
  ASSERT_FALSE(game::GameManager::ExistingInstance());
  PressBack();
  SettleWindows();
  window<game::QuitGameUI>("Quit").OnClickNoButton();
  SettleWindows();
  OpenPause();
  pause().OnClickCloseButton();
  SettleWindows();
  EXPECT_FALSE(game::GameManager::ExistingInstance());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  LoadGame();
  Step(kFramesToPlaying);
  EXPECT_FALSE(Logged(engine::LogLevel::Error, "there should never be more than 1 singleton"));
}

TEST_F(GameWindowsTest, LosingTheFocusWhilePlayingOpensThePauseWindow) {
  // Sent while the game is still waiting, so neither the loss of focus nor its return may open a
  // window.
  world->SendApplicationPause(true);
  world->SendApplicationPause(false);
  EXPECT_EQ(menu().WindowShowingCount(), 0) << "not while waiting";
  Play();
  world->SendApplicationPause(true);
  SettleWindows();
  EXPECT_TRUE(Showing(WindowID::PausePopup));
  EXPECT_EQ(manager().gameState, GameState::Pause);
  world->SendApplicationPause(false);
  SettleWindows();
  EXPECT_TRUE(Showing(WindowID::PausePopup)) << "coming back leaves it open";
}

TEST_F(GameWindowsTest, TheQuitWindowsYesQuitsThroughTheQuitPath) {
  Play();
  // Two more seconds of play give the score of 2 that is expected from the save file after the
  // restart.
  Step(2 * kFps);
  PressBack();
  window<game::QuitGameUI>("Quit").OnClickYesButton();
  Step();
  EXPECT_TRUE(world->hasQuit());
  Restart();
  EXPECT_EQ(game::SaveManager::Instance().Load<std::int32_t>(game::SaveKeys::MaxScore, 0), 2)
      << "the best score was written on the way out";
}

TEST_F(GameWindowsTest, LinksOpenThroughTheEngineAndOnlyHttp) {
  std::vector<std::vector<std::string>> launched;
  // Replaces the real launcher before headless mode is turned off, so the test opens no browser.
  // It holds a reference to the local list and must not outlive it.
  engine::SetLinkLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  engine::Application::SetHeadless(false);
  auto& link = world->CreateGameObject("Link").AddComponent<game::OpenLinkButton>();
  link.url = "https://example.org/credits";
  link.OnClickButton();
  link.url = "file:///etc/passwd";
  link.OnClickButton();
  // Both settings outlive the test, so they are put back before the ASSERT below, which could
  // leave the function early.
  engine::Application::SetHeadless(true);
  engine::SetLinkLauncher({});
  ASSERT_EQ(launched.size(), 1u);
  // The address is the last argument of the launched command. The file link must not have produced
  // a second launch, only a warning.
  EXPECT_EQ(launched[0].back(), "https://example.org/credits");
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "file:///etc/passwd"));
}

}  // namespace
}  // namespace game_test

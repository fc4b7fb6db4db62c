/*
 * Runs the front end as small scenes written from JSON: splash to menu to game, and the sharing of
 * a screenshot from the game over screen. A scene change needs two things, a finished load and a
 * finished animation, and the tests supply the second by calling the animation callbacks by hand,
 * in either order. The sharing tests start with the game over window open, request a share, and
 * follow the objects that hide or appear for the picture until they are restored two frames later.
 * Scenes and assets must be written before they are loaded.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioFacility.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Template.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "game/frontend/HighscoreScreenshotController.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/ScreenshotController.h"
#include "game/frontend/SplashscreenController.h"
#include "game/services/overlay/ScreenEffectsManager.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/GameOverUI.h"
#include "support/MenuFixture.h"

namespace game_test {
namespace {

class FrontEndTest : public MenuTest {
 protected:
  // Writes the three scenes that the tests chain together. The menu's animator needs one trigger,
  // "loading", to leave Idle, so its state name tells whether the start control was taken.
  FrontEndTest() {
    WriteAsset("animators/menu.json", R"({"parameters": [{"name": "loading", "type": "Trigger"}],
      "states": [{"name": "Idle", "clip": {"length": 1}}, {"name": "Loading", "clip": {"length": 1}}],
      "transitions": [{"from": "Idle", "to": "Loading", "conditions": [{"parameter": "loading"}]}]})");
    Scene("Splash", R"([{"name": "Splash", "components": [
      {"type": "SplashscreenController", "mainMenuScene": "MainMenu"}]}])");
    Scene("MainMenu", "[" + Windows() + R"(, {"name": "Title", "components": [
      {"type": "Animator", "controller": "menu"},
      {"type": "MainMenuController", "gameScene": "Game", "myAnimator": "Title",
       "OverlayColor": [0.2, 0.1, 0.3, 1]}]}])");
    Scene("Game", "[" + Windows() + "," + Manager() + "]");
  }
  std::string Active() { return world->scenes().GetActiveScene()->name; }
  bool Loaded(const std::string& scene) { return world->scenes().GetSceneByName(scene) != nullptr; }
  // Steps until the active scene changes, at most `frames` frames; the frames it took.
  int StepUntilActiveIsNot(const std::string& scene, int frames) {
    // Counts from 1, so a change seen after the first step gives 1, and -1 means that the scene
    // never changed. Callers can therefore test for a result above zero.
    for (int i = 1; i <= frames; ++i) {
      Step();
      if (Active() != scene) return i;
    }
    return -1;
  }
};

TEST_F(FrontEndTest, SplashThenMenuThenGameEachWaitingForItsAnimation) {
  world->scenes().LoadSceneNow("Splash");
  // Two seconds are ample for the load, so what still holds the splash is the missing end of its
  // animation.
  Step(2 * kFps);
  EXPECT_EQ(Active(), "Splash") << "the loaded menu is held until the logos end";
  EXPECT_FALSE(Loaded("MainMenu"));
  world->FindByPath("Splash")
      ->GetComponent<game::SplashscreenController>()
      ->OnFinishSplashAnimation();
  EXPECT_GT(StepUntilActiveIsNot("Splash", 3), 0);
  EXPECT_EQ(Active(), "MainMenu");
  // For a moment both scenes are loaded: the new one becomes active first, and the old one goes
  // afterwards.
  EXPECT_TRUE(Loaded("Splash")) << "unloaded a frame after the switch";
  Step(2);
  EXPECT_FALSE(Loaded("Splash"));

  // Can be looked up only now, since Title belongs to the scene that has just been loaded.
  auto& mainMenu = *world->FindByPath("Title")->GetComponent<game::MainMenuController>();
  Step(2 * kFps);
  EXPECT_FALSE(Loaded("Game")) << "nothing loads before the start control";
  mainMenu.StartLoadingGame();
  // The repeated press must not start a second load; the activation history at the end lists Game
  // once.
  mainMenu.StartLoadingGame();
  // Gives the animator frames to consume the trigger and move from Idle to Loading.
  Step(2);
  EXPECT_EQ(world->FindByPath("Title")->GetComponent<engine::Animator>()->CurrentStateName(),
            "Loading");
  Step(2 * kFps);
  EXPECT_EQ(Active(), "MainMenu") << "the loaded game is held until the animation ends";
  mainMenu.OnFinishLoadingAnimation();
  // Read with no step in between, so the overlay takes the menu's OverlayColor inside the
  // callback, before the scene changes.
  EXPECT_EQ(game::ScreenEffectsManager::Instance()->overlayImage->color,
            (engine::Color{0.2f, 0.1f, 0.3f, 1}))
      << "the overlay covers at once";
  EXPECT_GT(StepUntilActiveIsNot("MainMenu", 3), 0);
  EXPECT_EQ(Active(), "Game");
  EXPECT_TRUE(game::GameManager::ExistingInstance());
  Step(2);
  EXPECT_FALSE(Loaded("MainMenu"));
  // Compares the whole sequence, so a scene activated twice or out of order fails as well.
  EXPECT_EQ(world->scenes().activationHistory(),
            (std::vector<std::string>{"Splash", "MainMenu", "Game"}));
}

TEST_F(FrontEndTest, ASecondPressOfTheStartControlPlaysNoSecondSelect) {
  world->scenes().LoadSceneNow("MainMenu");
  Step(2);
  auto& mainMenu = *world->FindByPath("Title")->GetComponent<game::MainMenuController>();
  mainMenu.StartLoadingGame();
  mainMenu.StartLoadingGame();
  engine::AudioManager& audio = engine::AudioFacility::Instance()->manager();
  // Plays one more effect just to learn its id. Ids are taken to rise from 1, so everything played
  // earlier lies below the probe, and the probe itself is left out of the count.
  const engine::EffectId probe = audio.PlayEffect(audio.GetAudioClipByName("select"), 1);
  int playing = 0;
  for (engine::EffectId id = 1; id < probe; ++id) playing += audio.IsEffectPlaying(id);
  EXPECT_EQ(playing, 1);
}

TEST_F(FrontEndTest, TheMenuFadesTheOverlayOutOverASecondOfGameTimeAfterAPause) {
  // From opaque: untouched for 0.3 s, then transparent 1 s later, counted in game time.
  for (const float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    // Must be opaque before the menu loads, or there would be no fade to time.
    game::ScreenEffectsManager::Instance()->overlayImage->color = {0, 0, 0, 1};
    world->scenes().LoadSceneNow("MainMenu");
    const double start = world->time().time;
    double fadeStarted = -1, fadeEnded = -1;
    // The limit is in frames: at scale 0.5 four seconds of frames are two seconds of game time,
    // still more than the 1.3 needed. A fade that never ends leaves -1, which fails the bounds
    // below.
    for (int frame = 0; frame < 4 * kFps && fadeEnded < 0; ++frame) {
      Step();
      const float alpha = game::ScreenEffectsManager::Instance()->overlayImage->color.a;
      const double t = world->time().time - start;
      if (fadeStarted < 0 && alpha < 1) fadeStarted = t;
      if (alpha <= 0) fadeEnded = t;
    }
    // Game time per frame. At half scale a frame is worth half as much, so the slack of two frames
    // shrinks with it.
    const double step = scale / kFps;
    EXPECT_GE(fadeStarted, 0.3 - 1e-6);
    EXPECT_LE(fadeStarted, 0.3 + 2 * step);
    EXPECT_GE(fadeEnded, 1.3 - 1e-6);
    EXPECT_LE(fadeEnded, 1.3 + 2 * step);
  }
  // Restored for whatever runs afterwards, because the loop leaves the scale at 0.5.
  engine::Time::SetTimeScale(1);
}

TEST_F(FrontEndTest, AnAnimationThatEndsFirstWaitsForTheLoad) {
  world->scenes().LoadSceneNow("Splash");
  // Called before any step, so the animation is over while the load has yet to run.
  world->FindByPath("Splash")
      ->GetComponent<game::SplashscreenController>()
      ->OnFinishSplashAnimation();
  const int frames = StepUntilActiveIsNot("Splash", 10);
  // A result above 1 also rules out the -1 of a scene that never changed.
  EXPECT_GT(frames, 1) << "the load takes its frame first";
  EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(FrontEndTest, AnUnknownNextSceneLeavesTheSplashOnScreen) {
  // Replaces the splash scene written by the fixture, so it has to come before the load.
  Scene("Splash", R"([{"name": "Splash", "components": [
      {"type": "SplashscreenController", "mainMenuScene": "Nowhere"}]}])");
  world->scenes().LoadSceneNow("Splash");
  world->FindByPath("Splash")
      ->GetComponent<game::SplashscreenController>()
      ->OnFinishSplashAnimation();
  // The same ten frames that are enough for a valid scene in the test above.
  Step(10);
  EXPECT_EQ(Active(), "Splash");
}

// Sets up a game scene with a finished run on screen: the best score is stored, the game over
// window is open, and the scene holds one object that hides for the picture and one canvas that
// appears for it.
class ShareTest : public MenuTest {
 protected:
  ShareTest() {
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 180;
    // Opened without a window at a small size, before the scene is loaded.
    world->Service<engine::RenderSystem>().Open(options);
    game::SaveManager::Instance().Save<std::int32_t>(game::SaveKeys::MaxScore, 1250);
    // The highscore canvas starts disabled, so seeing it enabled during the share proves that the
    // share turned it on.
    Scene("Game", "[" + Windows() + "," + Manager() + R"(,
      {"name": "Shot", "components": [{"type": "ScreenshotController"}]},
      {"name": "Hud", "components": [{"type": "ScreenshotHiddenObject"}]},
      {"name": "Best", "components": [{"type": "Canvas", "enabled": false},
        {"type": "HighscoreScreenshotController", "myCanvas": "Best", "higscoreText": "Best/Label"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}])");
    world->scenes().LoadSceneNow("Game");
    Step();
    menu().ShowWindow(game::WindowID::GameOverPopup, game::WindowTransitionType::Default);
    // The window has to finish opening first, since the checks expect its canvas to go from active
    // to hidden and back.
    SettleWindows();
  }
  // Found before the share: an inactive object is not found by its path.
  engine::GameObject& hud() { return *hud_; }
  // Can be looked up again during the share, unlike the hud: its canvas is switched on and off
  // while the object stays active.
  game::HighscoreScreenshotController& best() {
    return *world->FindByPath("Best")->GetComponent<game::HighscoreScreenshotController>();
  }
  game::GameOverUI& gameOver() { return window<game::GameOverUI>("GameOver"); }
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const auto& e : log.entries())
      if (e.level == engine::LogLevel::Info) lines.push_back(e.text);
    return lines;
  }
  // Follows one share through its three moments: prepared at once on request, still prepared after
  // the first step, restored after the second. It needs the game over window open, and it looks
  // the hud up afresh, so it works after a scene reload too.
  void ShareAndCheck() {
    hud_ = world->FindByPath("Hud");
    game::ScreenshotController::instance->ShareScreenShot();
    // As the capture at the end of this frame will see it.
    EXPECT_FALSE(hud().activeSelf());
    EXPECT_TRUE(best().myCanvas->enabled());
    EXPECT_EQ(best().higscoreText->text, "¡NUEVO HIGHSCORE! 1250 MTS") << "the stored best";
    EXPECT_FALSE(gameOver().IsCanvasActive());
    Step();
    EXPECT_FALSE(hud().activeSelf()) << "prepared until the sheet has closed";
    Step();
    EXPECT_TRUE(hud().activeSelf());
    EXPECT_FALSE(best().myCanvas->enabled());
    EXPECT_TRUE(gameOver().IsCanvasActive());
  }
  engine::Ref<engine::GameObject> hud_;
};

TEST_F(ShareTest, TheScreenIsPreparedForTheCaptureAndRestoredWhenTheSheetCloses) {
  ShareAndCheck();
  const std::vector<std::string> lines = InfoLines();
  // Guards the index size - 2 below, which would wrap around with fewer than two lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Finished sharing");
  EXPECT_EQ(lines.back(), "Share Result = shared");
  EXPECT_EQ(game::ScreenshotController::instance->GetShareText(),
            "Hey, mira mi highscore en Zandrel Game, un juego de Brisko");
}

TEST_F(ShareTest, AfterARetryOnlyTheNewScenesObjectsTakePart) {
  world->scenes().LoadScene("Game");
  // LoadScene does not switch at once as LoadSceneNow does, so the new scene needs frames before
  // its window can be shown.
  Step(2);
  menu().ShowWindow(game::WindowID::GameOverPopup, game::WindowTransitionType::Default);
  SettleWindows();
  ShareAndCheck();
  // Handlers left over from the replaced scene would act on objects that are gone; the log must
  // show no error from the reload or the share.
  EXPECT_EQ(log.CountOf(engine::LogLevel::Error), 0);
}

TEST_F(ShareTest, TheGamesHudAndPauseButtonStayOutOfThePicture) {
  // Brings the game's real templates and sprites into the test's asset folder, replacing files of
  // the same name, so the test covers the objects as the game ships them.
  const auto copy =
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
  for (const char* folder : {"templates", "sprites"})
    std::filesystem::copy(testing_support::GameAssetDir() / folder, assets / folder, copy);
  // Assets loaded before the copy could otherwise be served from the cache in place of the new
  // files.
  engine::Assets::Get().ClearCache();
  // Kept as references because the share deactivates these objects, and a path lookup would then
  // miss them.
  std::vector<engine::Ref<engine::GameObject>> shown;
  for (const char* name : {"player/Hud", "ui/PauseButton"})
    shown.push_back(&world->Instantiate(*engine::Assets::Get().Load<engine::Template>(name)));
  Step();
  game::ScreenshotController::instance->ShareScreenShot();
  for (const auto& object : shown) EXPECT_FALSE(object->activeSelf()) << object->name();
  // One frame for the capture and one for the sheet to close, as in ShareAndCheck.
  Step(2);
  for (const auto& object : shown) EXPECT_TRUE(object->activeSelf()) << object->name();
}

TEST_F(ShareTest, WithoutSubscribersTheShareStillCompletes) {
  world->scenes().LoadSceneNow("Game");  // the old objects' handlers go with them
  Scene("Plain", R"([{"name": "Shot", "components": [{"type": "ScreenshotController"}]}])");
  world->scenes().LoadSceneNow("Plain");
  Step();
  // The event is static and outlives scenes, so this confirms that the fixture's subscribers have
  // left it before the share is tried with none.
  EXPECT_FALSE(game::ScreenshotController::ScreenshotStart.HasHandlers());
  game::ScreenshotController::instance->ShareScreenShot();
  Step(2);
  EXPECT_EQ(InfoLines().back(), "Share Result = shared");
}

}  // namespace
}  // namespace game_test

/*
 * Follows a run from the player's death to the game-over window and on to the next scene, counting
 * frames to pin down each delay. The fixture loads the game scene and steps until play has begun;
 * a test then raises the death event and steps to just before and just after the expected moment.
 * The manager's state, the window, the overlay's alpha and the active scene show how far the flow
 * has come. Tests that need another scene, or a second run, load it and step to playing again.
 */
#include <string>

#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/scene/SceneManager.h"
#include "game/services/overlay/ScreenEffectsManager.h"
#include "game/ui/GameOverUI.h"
#include "support/MenuFixture.h"

namespace game_test {
namespace {

using game::GameState;
using game::WindowID;

// Two seconds of frames before play begins, and one more to be past the change.
constexpr int kFramesToPlaying = 2 * kFps + 1;

class GameFlowTest : public MenuTest {
 protected:
  GameFlowTest() {
    LoadGame();
    Step(kFramesToPlaying);
  }
  bool GameOverShowing() { return menu().IsWindowShowing(WindowID::GameOverPopup); }
  float OverlayAlpha() { return game::ScreenEffectsManager::Instance()->overlayImage->color.a; }
  std::string ActiveScene() { return world->scenes().GetActiveScene()->name; }
};

// The five frozen seconds add nothing, so the window is due 180 frames after time runs again:
// still closed at 178, open by 180.
TEST_F(GameFlowTest, TheGameOverWindowOpensThreeSecondsOfGameTimeAfterTheDeath) {
  playerDeath.Raise();
  EXPECT_EQ(manager().gameState, GameState::GameOver);
  EXPECT_EQ(engine::Time::timeScale(), 1) << "a death leaves time running";
  engine::Time::SetTimeScale(0);
  Step(5 * kFps);
  EXPECT_FALSE(GameOverShowing()) << "frozen game time does not count";
  engine::Time::SetTimeScale(1);
  Step(3 * kFps - 2);
  EXPECT_FALSE(GameOverShowing());
  Step(2);
  EXPECT_TRUE(GameOverShowing());
}

TEST_F(GameFlowTest, EachEndedRunIsInTheSummaryWithTheBestScore) {
  // The summary data is shared by the whole process, so runs ended by earlier tests are dropped
  // first.
  engine::RunSummary::Data().erase("runs");
  Step(2 * kFps);
  playerDeath.Raise();
  // Held by reference, so the best score written during the pause below shows up in this same
  // object.
  const auto& summary = engine::RunSummary::Data();
  ASSERT_TRUE(summary.contains("runs"));
  EXPECT_EQ(summary["runs"].back(), (nlohmann::json{{"score", 2},
                                                    {"new_highscore", true},
                                                    {"cause", nullptr},
                                                    {"first_hit", nullptr},
                                                    {"seen_before_hit", nullptr}}))
      << "no enemy hurt the player";
  EXPECT_FALSE(summary.contains("best_score")) << "the best score is not on disk yet";
  world->SendApplicationPause(true);
  EXPECT_EQ(summary["best_score"], 2) << "the best score the save file holds";
}

// The 0.8 s are 48 frames: after 47 the old manager must still exist, and after 49 it must be
// gone.
TEST_F(GameFlowTest, RetryAndExitLoadTheirScene08SecondsAfterTheCall) {
  struct Case {
    bool retry;
    const char* scene;
  };
  for (const Case c : {Case{true, "Game"}, Case{false, "MainMenu"}}) {
    Restart();
    LoadGame();
    Step(kFramesToPlaying);
    playerDeath.Raise();
    Step(3 * kFps + 1);
    ASSERT_TRUE(GameOverShowing());
    game::GameOverUI& window = this->window<game::GameOverUI>("GameOver");
    // This reference does not keep the manager alive; it turns false once the old scene is
    // destroyed, which tells a reloaded "Game" from the one before.
    const engine::Ref<game::GameManager> before = game::GameManager::ExistingInstance();
    c.retry ? window.Retry() : window.Exit();
    EXPECT_FALSE(GameOverShowing()) << "the window closes while the screen fades";
    Step(47);  // 0.5 s delay and 0.3 s fade, less a frame
    EXPECT_TRUE(before) << c.scene;
    EXPECT_GT(OverlayAlpha(), 1) << "opaque before the switch";
    Step(2);
    EXPECT_FALSE(before) << c.scene << " replaced the game scene";
    EXPECT_EQ(ActiveScene(), c.scene);
    // Only a retry leads to a scene with a manager in it.
    EXPECT_EQ(game::GameManager::ExistingInstance() != nullptr, c.retry);
  }
}

TEST_F(GameFlowTest, AFreshGameSceneFadesInFromTheCoverAfterAShortDelay) {
  // Stands for the cover a previous scene left behind. The overlay outlives the load, so the new
  // scene starts from this alpha.
  game::ScreenEffectsManager::Instance()->overlayImage->color.a = 1.7f;
  world->scenes().LoadScene("Game");
  Step();  // replaced at the end of this frame; the new manager has asked for its fade
  Step(18);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 1.7f) << "the fade waits 0.3 s";
  Step(19);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
  EXPECT_EQ(manager().gameState, GameState::Waiting) << "a fresh run";
  EXPECT_EQ(manager().Score(), 0);
}

// The scene holds the manager without a menu controller. The missing window must be logged, and
// the run still counts as over.
TEST_F(GameFlowTest, WithoutAMenuControllerTheGameOverWindowIsAnError) {
  Load("Bare", Manager());
  Step(kFramesToPlaying);
  playerDeath.Raise();
  Step(3 * kFps + 1);
  EXPECT_TRUE(
      Logged(engine::LogLevel::Error, "no menu controller in the scene opens the game-over"));
  EXPECT_EQ(manager().gameState, GameState::GameOver);
}

}  // namespace
}  // namespace game_test

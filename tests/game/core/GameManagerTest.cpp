/*
 * Checks the manager's state machine, its score and the saving of the best score by stepping a
 * world at 60 frames a second. Play begins after a wait in game time, whole seconds of play then
 * become points, and a point above the stored best becomes the new one. Tests of persistence
 * restart the world and load the value again, so they see what outlived the first run.
 */
#include <optional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/services/save/SaveManager.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using game::GameManager;
using game::GameState;
using game::SaveKeys;
using game::SaveManager;

constexpr int kFps = 60;
constexpr int kFramesToPlaying = 2 * kFps + 1;  // first frame, then 2 s of game time

class GameManagerTest : public GameTest {
 protected:
  GameManager& Make() { return world->CreateGameObject("GameManager").AddComponent<GameManager>(); }
  // Returns a manager whose score has just begun to count, so frames stepped afterwards translate
  // directly into points.
  GameManager& MakePlaying() {
    GameManager& manager = Make();
    Step(kFramesToPlaying);
    EXPECT_EQ(manager.gameState, GameState::Playing);
    return manager;
  }
};

struct WaitCase {
  float timeScale;     // set during the wait
  int stillWaitingAt;  // frames
  int playingAt;       // frames
};

TEST_F(GameManagerTest, PlayStartsAfterTwoSecondsOfGameTime) {
  // Two seconds are 120 frames at normal speed and 240 at half speed; each pair of frame counts
  // brackets that moment by ten on either side.
  for (const WaitCase c : {WaitCase{1, 110, 130}, WaitCase{0.5f, 230, 250}}) {
    Restart();
    GameManager& manager = Make();
    EXPECT_EQ(manager.gameState, GameState::Waiting);
    // The scale is changed after the wait has begun, so the wait has to follow the current scale.
    engine::Time::SetTimeScale(c.timeScale);
    Step(c.stillWaitingAt);
    EXPECT_EQ(manager.gameState, GameState::Waiting) << "time scale " << c.timeScale;
    Step(c.playingAt - c.stillWaitingAt);
    EXPECT_EQ(manager.gameState, GameState::Playing) << "time scale " << c.timeScale;
  }
}

TEST_F(GameManagerTest, EachStateSetsItsTimeScale) {
  struct Case {
    GameState state;
    float before, after;
  };
  GameManager& manager = Make();
  // Each starting scale differs from the expected one where the state sets it. GameOver starts at
  // 0.25 and must leave it alone, which a start of 0 or 1 would show less clearly.
  for (const Case c : {Case{GameState::Waiting, 0, 1}, Case{GameState::Playing, 0, 1},
                       Case{GameState::Pause, 1, 0}, Case{GameState::GameOver, 0.25f, 0.25f}}) {
    engine::Time::SetTimeScale(c.before);
    manager.SetState(c.state);
    EXPECT_EQ(manager.gameState, c.state);
    EXPECT_EQ(engine::Time::timeScale(), c.after) << static_cast<int>(c.state);
  }
}

TEST_F(GameManagerTest, TheScoreCountsWholeSecondsOfPlayingOnly) {
  GameManager& manager = MakePlaying();
  // 90 frames are 1.5 s, so one point is counted and the check stays half a second from either
  // boundary.
  Step(kFps * 3 / 2);
  EXPECT_EQ(manager.Score(), 1);
  for (GameState away : {GameState::Waiting, GameState::GameOver, GameState::Pause}) {
    manager.SetState(away);
    Step(2 * kFps);
    EXPECT_EQ(manager.Score(), 1) << static_cast<int>(away);
  }
  // The loop ended in Pause, which stops game time. Entering Playing sets the scale back to 1, so
  // the next 60 frames count and bring the score to 2.
  manager.SetState(GameState::Playing);
  Step(kFps);
  EXPECT_EQ(manager.Score(), 2);
}

TEST_F(GameManagerTest, TheScoreIsDividedInTheFieldsOwnPrecision) {
  // 42 frames are 0.69999999 s in float steps: seven tenths of a second at a tenth of a second a
  // point, which a division widened to double would make 6.9999998 and so 6.
  Scene(
      "Tenths",
      R"([{"name": "GameManager", "components": [{"type": "GameManager", "timePerScore": 0.1}]}])");
  world->scenes().LoadSceneNow("Tenths");
  GameManager& manager = *GameManager::Instance();
  Step(kFramesToPlaying);
  ASSERT_EQ(manager.gameState, GameState::Playing);
  // 41 frames are about 0.683 s, which is six whole tenths; the single step below reaches the
  // seventh.
  Step(41);
  EXPECT_EQ(manager.Score(), 6);
  Step();
  EXPECT_EQ(manager.Score(), 7);
}

struct HighscoreCase {
  std::optional<std::int32_t> storedBest;  // none: nothing saved yet
  int reachScore;
  bool newHighscore;
  std::int32_t savedBest;
};

TEST_F(GameManagerTest, OnlyAPointAboveTheStoredBestIsANewHighscore) {
  // With a best of 3 stored, reaching 3 changes nothing and reaching 4 replaces it. With nothing
  // stored, the first point is already a record.
  for (const HighscoreCase c : {HighscoreCase{std::nullopt, 1, true, 1},
                                HighscoreCase{3, 3, false, 3}, HighscoreCase{3, 4, true, 4}}) {
    Restart();
    // Stored before the manager is created, as an earlier run would have left it.
    if (c.storedBest) SaveManager::Instance().Save<std::int32_t>(SaveKeys::MaxScore, *c.storedBest);
    GameManager& manager = MakePlaying();
    // The extra half second keeps the score off a boundary: for 4 points this is 270 frames, or
    // 4.5 s.
    Step(c.reachScore * kFps + kFps / 2);
    ASSERT_EQ(manager.Score(), c.reachScore);
    EXPECT_EQ(manager.NewHighscore(), c.newHighscore) << "reached " << c.reachScore;
    EXPECT_EQ(manager.MaxScore(), c.savedBest);
    // The fallback of -1 cannot be mistaken for a saved score.
    EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, -1), c.savedBest);
  }
}

TEST_F(GameManagerTest, TheScoreChangeIsAnnounced) {
  GameManager& manager = MakePlaying();
  std::vector<int> seen;
  // The handler reads the score while being notified, so the list also proves that the new value
  // is in place before the announcement.
  auto subscription = manager.OnUpdateScore.Subscribe([&] { seen.push_back(manager.Score()); });
  // 150 frames give two entries, so the event comes with a point and not with each frame.
  Step(2 * kFps + kFps / 2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(GameManagerTest, GoingToTheBackgroundWritesTheSaveFile) {
  GameManager& manager = MakePlaying();
  Step(kFps + kFps / 2);
  // Resuming goes first, while no save file exists yet; after the pause its absence could no
  // longer be checked.
  world->SendApplicationPause(false);
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "resuming writes nothing";
  world->SendApplicationPause(true);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_TRUE(std::filesystem::exists(BackupFile()));
  EXPECT_EQ(manager.MaxScore(), 1);
  // A new world has to get the value from what was saved, not from the old manager's memory.
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 1);
}

TEST_F(GameManagerTest, QuitSavesAndEndsTheInstance) {
  MakePlaying();
  Step(kFps + kFps / 2);
  world->Quit();
  EXPECT_FALSE(GameManager::Instance());
  Restart();
  EXPECT_EQ(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0), 1);
}

}  // namespace
}  // namespace game_test

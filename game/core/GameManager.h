// Runs one play-through of the game scene: the play state and the time scale of each state, the
// score counted from the time spent playing, and the best score kept in the save store. Lives in
// the game scene and is destroyed with it, so every load of that scene (a retry too) starts afresh.
// Others reach it through GameManager::Instance().
//
// Towards the scene: when created it makes sure the audio object and the pools exist and fades
// the screen in; the player's death ends the run and opens the game-over window 3 s of game time
// later; retry and return to the main menu fade the screen out and load their scene 0.8 s after
// the call (all on game time).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Assists.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace engine {
class Registry;
}

namespace game {

class GameManager : public Singleton<GameManager> {
  friend void RegisterCoreTypes(engine::Registry& r);  // the designer fields are private

 public:
  GameState gameState = GameState::Waiting;
  // Raised when the score changes (the enemy spawner picks its difficulty row on it).
  engine::Event<> OnUpdateScore;

  // Applies the state's time scale (1 for Waiting and Playing, 0 for Pause, untouched for
  // GameOver; entering GameOver also schedules the game-over window), then stores the state.
  // An addition: the slow-speed assist runs Waiting and Playing at its own scale instead of 1.
  void SetState(GameState newState);

  // Called by what makes the scene a run (the enemy spawner, when created): a run needs the
  // player, so without an object tagged "Player" on the first frame the manager names it once and
  // plays no run: it stays Waiting, and no score is counted or saved. A scene with a game manager
  // and nothing that asks (a demo, a test) runs as before.
  void RequirePlayer(const std::string& by) { playerRequiredBy = by; }

  // Fade out, then load the game scene / the main menu as the only scene.
  void RetryGame();
  void GoMainMenu();
  void ShowGameOverPopup();
  void HandlePlayerDeath();

  // The pause held by pausing windows (pause, quit). The first one to open remembers the state and
  // time scale in force; once the last window has closed they come back as they were, without the
  // state's entry effects: a dead run stays over with no second game-over window, a wait goes on.
  void PauseForWindow();
  void ResumeAfterWindows();

  int Score() const { return score; }
  // Beating the stored best marks a new highscore and saves it at once.
  void SetScore(int value);
  int MaxScore() const { return maxScore; }
  // Stores the value and saves it under SaveKeys::MaxScore.
  void SetMaxScore(int value);
  bool NewHighscore() const { return _newMaxScore; }
  // An addition: the assists on at any moment of this run (all off in a normal run).
  const AssistSet& AssistsUsed() const { return assistsUsed_; }
  void SetNewHighscore(bool value) { _newMaxScore = value; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct PausedRun {
    GameState state;
    float timeScale;
    float assistSpeed;  // the slow-speed assist's scale in force when the pause began
  };

  // Loads the best score, then starts play after a pause of game time.
  engine::Routine BeginRun();
  // Fades the screen out after a delay, then calls `OnComplete` (which loads a scene).
  void FadeOutThen(void (GameManager::*OnComplete)());
  void OnCompleteRetryAnimation();
  void OnCompleteMainMenuAnimation();
  // Adds the run that just ended to the run summary.
  void RecordRun() const;
  // An addition: an assist changed in the "Controles" window applies at once.
  void OnAssistsChanged();

  std::string game_scene_name = "Game";
  std::string main_menu_scene_name = "MainMenu";
  std::int32_t score = 0;
  std::int32_t maxScore = 0;
  bool _newMaxScore = false;
  float elapsedTime = 0;                // seconds spent in Playing
  float timePerScore = 1;               // seconds per point
  float fadeAnimationTime = 0.3f;       // seconds, every screen fade of the scene's transitions
  std::optional<PausedRun> pausedFrom;  // held while pausing windows are open
  engine::Subscription playerDeath;
  AssistSet assistsUsed_;
  engine::Subscription assistsChanged_;
  std::string playerRequiredBy;  // the object that makes this scene a run, if any
};

}  // namespace game

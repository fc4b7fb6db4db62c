// Runs one play-through of the game scene: the play state and the time scale of each state, the
// score counted from the time spent playing, and the best score kept in the save store. Lives in
// the game scene and is destroyed with it, so every load of that scene (a retry too) starts afresh.
// Others reach it through GameManager::Instance().
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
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
  // GameOver), then stores the state.
  void SetState(GameState newState);

  int Score() const { return score; }
  // Beating the stored best marks a new highscore and saves it at once.
  void SetScore(int value);
  int MaxScore() const { return maxScore; }
  // Stores the value and saves it under SaveKeys::MaxScore.
  void SetMaxScore(int value);
  bool NewHighscore() const { return _newMaxScore; }
  void SetNewHighscore(bool value) { _newMaxScore = value; }

  void Awake() override;
  void Start() override;
  void Update() override;
  // Writes the save store when the game goes to the background. Quit is handled by the base, so
  // Instance() returns null from then on.
  void OnApplicationPause(bool paused) override;

 private:
  // Loads the best score, then starts play after a pause of game time.
  engine::Routine BeginRun();

  std::string game_scene_name = "Game";
  std::string main_menu_scene_name = "MainMenu";
  std::int32_t score = 0;
  std::int32_t maxScore = 0;
  bool _newMaxScore = false;
  float elapsedTime = 0;           // seconds spent in Playing
  float timePerScore = 1;          // seconds per point
  float fadeAnimationTime = 0.3f;  // seconds, every screen fade of the scene's transitions
};

}  // namespace game

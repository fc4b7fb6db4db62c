#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManager.h"

namespace game {
namespace {

constexpr float kWaitBeforePlaying = 2;  // seconds of game time between the first frame and play

// Whole points in `elapsed`, divided in float like the fields (a double division gives 6 points
// for 42 frames at 0.1 s a point) and truncated toward zero; saturates instead of overflowing.
std::int32_t PointsFor(float elapsed, float timePerScore) {
  const float points = std::trunc(elapsed / timePerScore);
  // The largest float below 2^31: the int32 maximum itself rounds up to 2^31 as a float.
  constexpr float kMax = 2147483520.0f;
  return static_cast<std::int32_t>(std::clamp(points, 0.0f, kMax));
}

}  // namespace

void GameManager::Awake() {
  // A zero or negative divisor would turn every frame into a bogus best score that gets saved.
  if (!(timePerScore > 0) || !std::isfinite(timePerScore)) {
    engine::Log::Error(
        "GameManager on '{}': timePerScore must be a number of seconds above 0, got {}; using 1",
        gameObject().path(), timePerScore);
    timePerScore = 1;
  }
  SetState(GameState::Waiting);
}

void GameManager::Start() { StartCoroutine(BeginRun()); }

engine::Routine GameManager::BeginRun() {
  SetMaxScore(SaveManager::Instance().Load<std::int32_t>(SaveKeys::MaxScore, 0));
  SetScore(0);
  co_await engine::WaitForSeconds(kWaitBeforePlaying);
  SetState(GameState::Playing);
}

void GameManager::Update() {
  if (gameState != GameState::Playing) return;
  elapsedTime += engine::Time::deltaTime();
  SetScore(PointsFor(elapsedTime, timePerScore));
}

void GameManager::SetState(GameState newState) {
  switch (newState) {
    case GameState::Waiting:
    case GameState::Playing:
      engine::Time::SetTimeScale(1);
      break;
    case GameState::Pause:
      engine::Time::SetTimeScale(0);
      break;
    case GameState::GameOver:
      break;  // a death leaves time running
  }
  gameState = newState;
}

void GameManager::SetScore(int value) {
  const std::int32_t previous = score;
  score = value;
  if (maxScore < value) {
    _newMaxScore = true;
    SetMaxScore(value);
  }
  if (value != previous) OnUpdateScore.Raise();
}

void GameManager::SetMaxScore(int value) {
  maxScore = value;
  SaveManager::Instance().Save<std::int32_t>(SaveKeys::MaxScore, value);
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) SaveManager::Instance().Sync();
}

}  // namespace game

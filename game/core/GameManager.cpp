#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/scene/SceneManager.h"
#include "game/core/HurtRecord.h"
#include "game/core/RunEvents.h"
#include "game/pooling/PoolManager.h"
#include "game/services/audio/AudioController.h"
#include "game/services/overlay/ScreenEffectsManager.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SaveManager.h"

namespace game {
namespace {

constexpr float kWaitBeforePlaying = 2;   // seconds of game time between the first frame and play
constexpr float kGameOverPopupDelay = 3;  // seconds of game time from the death to the window
constexpr float kFadeInDelay = 0.3f;      // seconds before the scene fades in
constexpr float kFadeOutDelay = 0.5f;     // seconds before the screen fades out to leave
// Past 1 the overlay is already opaque, so the screen is covered after 0.3/1.7 of the fade.
constexpr float kFadeOutAlpha = 1.7f;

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
  AudioController::Create();
  PoolManager::Instance()->Initialize();
  playerDeath = RunEvents::PlayerDeath.Subscribe([this] { HandlePlayerDeath(); });
  if (const engine::Ref<ScreenEffectsManager> overlay = ScreenEffectsManager::Instance())
    overlay->OverlayFadeTo(0, fadeAnimationTime, false, {}, kFadeInDelay);
  world().Service<HurtRecord>().Clear();
  assistsUsed_ = Assists::Current();
  assistsChanged_ = Assists::OnChanged().Subscribe([this] { OnAssistsChanged(); });
  SetState(GameState::Waiting);
}

void GameManager::OnDestroy() {
  playerDeath.Reset();
  assistsChanged_.Reset();
}

void GameManager::OnAssistsChanged() {
  const AssistSet now = Assists::Current();
  if (gameState != GameState::GameOver) {
    for (bool AssistSet::*flag :
         {&AssistSet::slowSpeed, &AssistSet::forgivingJump, &AssistSet::fewerFlashes})
      assistsUsed_.*flag = assistsUsed_.*flag || now.*flag;
  }
  if (gameState == GameState::Waiting || gameState == GameState::Playing)
    engine::Time::SetTimeScale(now.GameSpeed());
}

void GameManager::Start() {
  if (!playerRequiredBy.empty() && !world().FindWithTag("Player")) {
    engine::Log::Error(
        "GameManager on '{}': the scene has no player (no object tagged \"Player\"), which "
        "'{}' needs: no run is played, and no score is counted or saved",
        gameObject().path(), playerRequiredBy);
    return;
  }
  StartCoroutine(BeginRun());
}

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
      engine::Time::SetTimeScale(Assists::Current().GameSpeed());
      break;
    case GameState::Pause:
      engine::Time::SetTimeScale(0);
      break;
    case GameState::GameOver:
      // A death leaves time running.
      if (gameState != GameState::GameOver) RecordRun();
      Invoke([this] { ShowGameOverPopup(); }, kGameOverPopupDelay);
      break;
  }
  gameState = newState;
}

void GameManager::HandlePlayerDeath() { SetState(GameState::GameOver); }

void GameManager::ShowGameOverPopup() {
  if (!RunEvents::ShowGameOverPopup.HasHandlers()) {
    engine::Log::Error(
        "GameManager on '{}': no menu controller in the scene opens the game-over "
        "window",
        gameObject().path());
    return;
  }
  RunEvents::ShowGameOverPopup.Raise();
}

void GameManager::RetryGame() { FadeOutThen(&GameManager::OnCompleteRetryAnimation); }

void GameManager::GoMainMenu() { FadeOutThen(&GameManager::OnCompleteMainMenuAnimation); }

void GameManager::FadeOutThen(void (GameManager::*OnComplete)()) {
  const engine::Ref<ScreenEffectsManager> overlay = ScreenEffectsManager::Instance();
  if (!overlay) {
    // Without the overlay there is nothing to fade: leave at once rather than strand the player.
    (this->*OnComplete)();
    return;
  }
  overlay->OverlayFadeTo(
      kFadeOutAlpha, fadeAnimationTime, false,
      [self = engine::Ref<GameManager>(this), OnComplete] {
        if (self) ((*self).*OnComplete)();
      },
      kFadeOutDelay);
}

void GameManager::OnCompleteRetryAnimation() { world().scenes().LoadScene(game_scene_name); }

void GameManager::OnCompleteMainMenuAnimation() {
  world().scenes().LoadScene(main_menu_scene_name);
}

void GameManager::PauseForWindow() {
  if (!pausedFrom)
    pausedFrom = PausedRun{gameState, engine::Time::timeScale(), Assists::Current().GameSpeed()};
  SetState(GameState::Pause);
}

void GameManager::ResumeAfterWindows() {
  if (!pausedFrom) return;
  // A state entered while paused (a death) stays; only the pause itself is undone.
  if (gameState == GameState::Pause) gameState = pausedFrom->state;
  // An addition: a game speed chosen while paused takes over from the one the pause kept.
  const float assistSpeed = Assists::Current().GameSpeed();
  const bool speedChanged = assistSpeed != pausedFrom->assistSpeed &&
                            (gameState == GameState::Waiting || gameState == GameState::Playing);
  engine::Time::SetTimeScale(speedChanged ? assistSpeed : pausedFrom->timeScale);
  pausedFrom.reset();
}

void GameManager::RecordRun() const {
  // A run ended by something other than an enemy (a demo's button) has no cause.
  const HurtRecord& record = world().Service<HurtRecord>();
  auto orNull = [](float seconds) {
    return seconds < 0 ? nlohmann::json() : nlohmann::json(seconds);
  };
  // Seconds of play before the first hit: game time stands still while paused.
  const float firstHit =
      record.firstHitAt < 0
          ? -1
          : std::max(0.0f, elapsedTime - (engine::Time::time() - record.firstHitAt));
  nlohmann::json run = {
      {"score", score},
      {"new_highscore", _newMaxScore},
      {"cause", record.cause.empty() ? nlohmann::json() : nlohmann::json(record.cause)},
      {"first_hit", orNull(firstHit)},
      {"seen_before_hit", orNull(record.cause.empty() ? -1 : record.lastSeenFor)}};
  // An addition: a run played with assists says which; a normal run's entry is unchanged.
  if (assistsUsed_.Any()) run["assists"] = assistsUsed_.Names();
  engine::RunSummary::Append("runs", std::move(run));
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

}  // namespace game

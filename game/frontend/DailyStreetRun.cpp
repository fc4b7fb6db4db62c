/*
 * Drives a daily run from scene start to game over. Awake begins the run and hands the stored best
 * to the ghost, Update lists newly placed groups and waits for the end, and LateUpdate steps the
 * ghost after the frame's movement. Without a day, only BeginRun is called. kept_ makes the score
 * and recording go to DailyRecord once.
 */
#include "game/frontend/DailyStreetRun.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/RunSummary.h"
#include "game/core/DailyStreet.h"
#include "game/core/GameManager.h"
#include "game/services/save/DailyRecord.h"

namespace game {
namespace {

constexpr int kListed = 64;

void Report(const CalendarDate& day, std::int32_t best) {
  nlohmann::json& daily = engine::RunSummary::Data()["daily"];
  daily["day"] = day.ToString();
  daily["best"] = best;
}

}  // namespace

void DailyStreetRun::Awake() {
  DailyStreet::BeginRun();
  if (const auto& day = DailyStreet::Day()) {
    DailyRecord best = DailyRecord::Load(*day);
    Report(*day, best.best);
    engine::RunSummary::Data()["daily"]["street"] = nlohmann::json::array();  // this run's
    ghost_.Begin(world(), std::move(best));
  }
}

void DailyStreetRun::NoteStreet() {
  if (!spawner_) spawner_ = world().FindObjectOfType<EnemySpawner>();
  if (!spawner_ || spawner_->spawnedObjects.empty() || listed_ >= kListed) return;
  // Groups are placed at the right end; those the camera has left go from the left.
  for (const engine::Ref<EnemyGroup>& group : spawner_->spawnedObjects) {
    // A group is new if its left edge lies beyond the last one listed: with lastPlaced_ at 10,
    // groups at 5 and 10 are skipped and one at 15 is added.
    if (!group || group->LeftLimit() <= lastPlaced_ || listed_ >= kListed) continue;
    lastPlaced_ = group->LeftLimit();
    ++listed_;
    engine::RunSummary::Data()["daily"]["street"].push_back(
        {group->gameObject().name(), std::round(lastPlaced_ * 100) / 100});
  }
}

void DailyStreetRun::Update() {
  const auto& day = DailyStreet::Day();
  if (!day) return;
  NoteStreet();
  if (kept_) return;
  const engine::Ref<GameManager> manager = GameManager::Instance();
  if (!manager || manager->gameState != GameState::GameOver) return;
  kept_ = true;
  ghost_.Recorded().best = manager->Score();
  DailyRecord::Keep(*day, ghost_.Recorded());
  // Loaded again after Keep, so the summary shows the stored best even when this run did not beat
  // it.
  Report(*day, DailyRecord::Load(*day).best);
}

void DailyStreetRun::LateUpdate() {
  if (DailyStreet::Day()) ghost_.Step(world());
}

}  // namespace game

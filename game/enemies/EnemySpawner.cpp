#include "game/enemies/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/data/LoadContext.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/GameManager.h"
#include "game/world/CameraFollow.h"

namespace game {
namespace {
constexpr int kLandedDraws = 5;  // draws made to avoid repeating the last ground group
}

float EnemySpawner::SpawnedRightLimit() const {
  return spawnedObjects.empty() ? _initialHorizontalPosition : spawnedObjects.back()->RightLimit();
}

float EnemySpawner::SpawnedLeftLimit() const {
  return spawnedObjects.empty() ? _initialHorizontalPosition : spawnedObjects.front()->LeftLimit();
}

void EnemySpawner::Awake() {
  scoreSubscription_ =
      GameManager::Instance()->OnUpdateScore.Subscribe([this] { CheckDifficultyBlock(); });
}

void EnemySpawner::CheckTable(EnemySpawner& spawner, engine::LoadContext& ctx) {
  engine::LoadContext::Scope table(ctx, "difficultyBlocks");
  ctx.field = "difficultyBlocks";
  const auto& rows = spawner.difficultyBlocks;
  if (std::none_of(rows.begin(), rows.end(),
                   [](const DifficultyBlock& row) { return row.scoreForDifficulty <= 0; }))
    ctx.Fail("no difficulty row applies from score 0: one needs a scoreForDifficulty of 0 or less");
  // A free space wider than this puts the next group beyond the far edge, where it is taken back
  // at once: groups would appear and vanish off screen frame after frame.
  const float widest = spawner.despawnDistance - spawner.spawnDistance;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::LoadContext::Scope at(ctx, std::to_string(i));
    const DifficultyBlock& row = rows[i];
    const std::string name = fmt::format("difficulty row {} ('{}', from score {})", i,
                                         row.difficultyName, row.scoreForDifficulty);
    if (row.landedEnemies.empty()) ctx.Fail(name + " has no ground group in landedEnemies");
    for (const EnemyGroupTemplate& group : row.landedEnemies)
      if (!(row.spawnLandedRange.x + group._lenght > 0))
        ctx.Fail(fmt::format(
            "{}: ground group '{}' is {} units long and the smallest free space is {}, so the "
            "road ahead could never be filled",
            name, group.prefab->assetName(), group._lenght, row.spawnLandedRange.x));
    if (row.spawnLandedRange.y > widest)
      engine::Log::Warning(
          "{}: {} leaves up to {} units between ground groups, more than despawnDistance - "
          "spawnDistance ({}): groups placed that far ahead are taken back at once",
          ctx.Where(), name, row.spawnLandedRange.y, widest);
  }
  ctx.field.clear();
}

void EnemySpawner::Start() {
  groundDraws_ = &engine::Random::Street(gameObject().path() + "/ground");
  airDraws_ = &engine::Random::Street(gameObject().path() + "/air");
  CameraFollow& camera = *CameraFollow::Instance;
  _initialHorizontalPosition = camera.CurrentPosition().x;
  cameraSubscription_ = camera.OnCameraUpdate.Subscribe([this] { OnCameraUpdate(); });
  currentDifficultyBlock.scoreForDifficulty = -1;
  currentDifficultyBlock.difficultyName = "none";
  CheckDifficultyBlock();
  lastRandomNumber = -1;
  elapsedTime = 0;
  spawnAirTime = airDraws_->Range(minMaxSpawnAinEnemyTime().x, minMaxSpawnAinEnemyTime().y);
  spawnedObjects.reserve(spawnedObjects.size() + defaultScenary.size());
  for (const auto& group : defaultScenary) spawnedObjects.push_back(group);
}

void EnemySpawner::CheckDifficultyBlock() {
  if (difficultyBlocks.empty()) return;
  const int score = GameManager::Instance()->Score();
  const DifficultyBlock* found = nullptr;
  for (const DifficultyBlock& row : difficultyBlocks)
    if (row.scoreForDifficulty <= score) found = &row;
  static const DifficultyBlock kEmptyRow;
  const DifficultyBlock& result = found ? *found : kEmptyRow;
  if (result.scoreForDifficulty == currentDifficultyBlock.scoreForDifficulty) return;
  currentDifficultyBlock = result;
  lastRandomNumber = -1;
}

void EnemySpawner::OnCameraUpdate() {
  if (GameManager::Instance()->gameState != GameState::Playing) return;
  HandleLeftLimit();
  HandleRightLimit();
  HandleAirSpawn();
}

void EnemySpawner::HandleLeftLimit() {
  if (spawnedObjects.empty()) return;
  EnemyGroup& oldest = *spawnedObjects.front();
  if (std::abs(CameraFollow::Instance->LeftLimit() - oldest.RightLimit()) <= despawnDistance)
    return;
  TakeBack(oldest);
  spawnedObjects.erase(spawnedObjects.begin());
}

void EnemySpawner::HandleRightLimit() {
  const float cameraRight = CameraFollow::Instance->RightLimit();
  // A row without ground groups (only the empty row when no threshold matches) places nothing.
  if (!currentDifficultyBlock.landedEnemies.empty())
    while (SpawnedRightLimit() < cameraRight + spawnDistance) {
      const EnemyGroupTemplate& group = currentDifficultyBlock.landedEnemies[ChooseLandedGroup()];
      const float space = groundDraws_->Range(spawnSpaceRange().x, spawnSpaceRange().y);
      Place(group, SpawnedRightLimit() + space + group._lenght * 0.5f);
    }
  if (spawnedObjects.empty()) return;
  EnemyGroup& newest = *spawnedObjects.back();
  if (std::abs(cameraRight - newest.LeftLimit()) <= despawnDistance) return;
  TakeBack(newest);
  spawnedObjects.pop_back();
}

int EnemySpawner::ChooseLandedGroup() {
  const int count = static_cast<int>(currentDifficultyBlock.landedEnemies.size());
  int index = 0;
  for (int draw = 0; draw < kLandedDraws; ++draw) {
    index = groundDraws_->Range(0, count);
    if (index != lastRandomNumber) {
      lastRandomNumber = index;
      return index;
    }
  }
  return index;
}

void EnemySpawner::HandleAirSpawn() {
  if (elapsedTime < spawnAirTime) {
    elapsedTime += engine::Time::deltaTime();
    return;
  }
  const auto& air = currentDifficultyBlock.airEnemies;
  if (air.empty()) return;  // stays expired: the next row with air groups sends one at once
  Place(air[airDraws_->Range(0, static_cast<int>(air.size()))], SpawnedRightLimit());
  elapsedTime = 0;
  spawnAirTime = airDraws_->Range(minMaxSpawnAinEnemyTime().x, minMaxSpawnAinEnemyTime().y);
}

void EnemySpawner::Place(const EnemyGroupTemplate& group, float x) {
  engine::GameObject& placed = engine::ObjectPool::Of(world()).Spawn(
      group.prefab, {x, group._spawnHeight, 0}, 0, &transform());
  spawnedObjects.push_back(placed.GetComponent<EnemyGroup>());
}

void EnemySpawner::TakeBack(EnemyGroup& group) {
  engine::ObjectPool::Of(world()).Despawn(group.gameObject());
}

}  // namespace game

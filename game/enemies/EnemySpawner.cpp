/*
 * Keeps the street around the moving camera filled with enemy groups and takes back those left too
 * far away. CheckTable tests the difficulty rows as data is loaded and collects hit-effect keys;
 * Start compares these with the pools, subscribes to the camera and picks the first row. Score
 * changes then switch rows, and each camera update during play trims both ends, fills the right
 * one and may send an air group. Placed groups share spawnedObjects, kept in order of placement:
 * its front is the left end, its back marks where the road ends.
 */
#include "game/enemies/EnemySpawner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"
#include "engine/pool/ObjectPool.h"
#include "game/core/GameManager.h"
#include "game/pooling/PoolManager.h"
#include "game/world/CameraFollow.h"

namespace game {
namespace {
constexpr int kLandedDraws = 5;  // draws made to avoid repeating the last ground group
constexpr const char* kHitEffectField = "damageParticleKey";  // an enemy's hit-effect pool key
}  // namespace

// Air groups join the list too, so the road's end can be an air group's edge. With an empty list
// the camera's x at Start stands in.
float EnemySpawner::SpawnedRightLimit() const {
  return spawnedObjects.empty() ? _initialHorizontalPosition : spawnedObjects.back()->RightLimit();
}

float EnemySpawner::SpawnedLeftLimit() const {
  return spawnedObjects.empty() ? _initialHorizontalPosition : spawnedObjects.front()->LeftLimit();
}

void EnemySpawner::Awake() {
  const engine::Ref<GameManager> manager = GameManager::Instance();
  scoreSubscription_ = manager->OnUpdateScore.Subscribe([this] { CheckDifficultyBlock(); });
  manager->RequirePlayer(gameObject().path());  // the enemies it sends need someone to meet
}

namespace {

std::string RowName(std::size_t i, const DifficultyBlock& row) {
  return fmt::format("difficulty row {} ('{}', from score {})", i, row.difficultyName,
                     row.scoreForDifficulty);
}

// Points the context at a field of the row being checked.
struct RowField {
  RowField(engine::LoadContext& ctx, const char* name)
      : scope(ctx, name), ctx(ctx), outer(ctx.field) {
    ctx.field = outer + "." + name;
  }
  ~RowField() { ctx.field = outer; }
  engine::LoadContext::Scope scope;
  engine::LoadContext& ctx;
  std::string outer;
};

// The fill moves the road's end by the drawn space plus the group's length each time: the
// shortest step must be positive, and filling spawnDistance must fit in one frame's placements.
void CheckFill(const EnemySpawner& spawner, engine::LoadContext& ctx, const std::string& component,
               const std::string& name, const DifficultyBlock& row) {
  RowField field(ctx, "spawnLandedRange");
  // The smaller bound is taken whichever way round the range is written, since a reversed range
  // only gets a warning below. With bounds 2 and 6 and a shortest group of 8 units, step is 10.
  const float least = std::min(row.spawnLandedRange.x, row.spawnLandedRange.y);
  const EnemyGroupTemplate* shortest = &row.landedEnemies.front();
  for (const EnemyGroupTemplate& group : row.landedEnemies)
    if (group._lenght < shortest->_lenght) shortest = &group;
  const float step = least + shortest->_lenght;
  if (!(step > 0))
    ctx.Fail(fmt::format(
        "{}: ground group '{}' is {} units long and the smallest free space is {}, so the road "
        "ahead could never be filled",
        name, shortest->prefab->assetName(), shortest->_lenght, least));
  if (spawner.spawnDistance / step > FillBound::kMaxPlacementsPerFrame) {
    // This limit belongs to the spawner's own field, so the error points there instead of at the
    // row. With a step of 10, a spawnDistance of 50 needs five groups.
    ctx.pointer = component + "/spawnDistance";
    ctx.field = "spawnDistance";
    ctx.Fail(fmt::format(
        "{} units ahead need up to {:.0f} ground groups of {} in one frame (each moves the road's "
        "end by at least {} units), more than the {} a frame may place",
        spawner.spawnDistance, std::ceil(spawner.spawnDistance / step), name, step,
        FillBound::kMaxPlacementsPerFrame));
  }
  if (row.spawnLandedRange.x > row.spawnLandedRange.y)
    engine::Log::Warning("{}: {}: the smallest free space {} is above the largest {}", ctx.Where(),
                         name, row.spawnLandedRange.x, row.spawnLandedRange.y);
  // A free space wider than this puts the next group beyond the far edge, where it is taken back
  // at once: groups would appear and vanish off screen frame after frame.
  const float widest = spawner.despawnDistance - spawner.spawnDistance;
  if (row.spawnLandedRange.y > widest)
    engine::Log::Warning(
        "{}: {} leaves up to {} units between ground groups, more than despawnDistance - "
        "spawnDistance ({}): groups placed that far ahead are taken back at once",
        ctx.Where(), name, row.spawnLandedRange.y, widest);
}

void CheckAirTime(engine::LoadContext& ctx, const std::string& name, const DifficultyBlock& row) {
  RowField field(ctx, "spawnAerialRange");
  const engine::Vector2 air = row.spawnAerialRange;
  if (air.x > air.y)
    engine::Log::Warning(
        "{}: {}: the shortest time between air groups {} s is above the longest {} s", ctx.Where(),
        name, air.x, air.y);
  // HandleAirSpawn counts only while elapsedTime is below the drawn time, so a time of 0 has
  // expired at once and each update places a group.
  if (!(std::min(air.x, air.y) > 0))
    engine::Log::Warning(
        "{}: {}: a time between air groups of {} s or less lets one come every frame", ctx.Where(),
        name, std::min(air.x, air.y));
}

}  // namespace

void EnemySpawner::CheckTable(EnemySpawner& spawner, engine::LoadContext& ctx) {
  const std::string component = ctx.pointer;
  engine::LoadContext::Scope table(ctx, "difficultyBlocks");
  ctx.field = "difficultyBlocks";
  const auto& rows = spawner.difficultyBlocks;
  if (std::none_of(rows.begin(), rows.end(),
                   [](const DifficultyBlock& row) { return row.scoreForDifficulty <= 0; }))
    ctx.Fail("no difficulty row applies from score 0: one needs a scoreForDifficulty of 0 or less");
  spawner.hitEffectKeys_.clear();
  std::size_t highest = 0;  // the row with the highest threshold so far
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::LoadContext::Scope at(ctx, std::to_string(i));
    const DifficultyBlock& row = rows[i];
    const std::string name = RowName(i, row);
    // Has to come before CheckFill, which reads front() of this list.
    if (row.landedEnemies.empty()) {
      RowField field(ctx, "landedEnemies");
      ctx.Fail(name + " has no ground group in landedEnemies");
    }
    CheckFill(spawner, ctx, component, name, row);
    CheckAirTime(ctx, name, row);
    // With thresholds 0, 100 and 50, a score of 120 reaches all three and the scan ends on 50; any
    // score that reaches 100 also reaches 50, so the middle row is never chosen.
    if (row.scoreForDifficulty < rows[highest].scoreForDifficulty) {
      // The last row reached in table order is taken, so this row hides the higher one.
      RowField field(ctx, "scoreForDifficulty");
      engine::Log::Warning(
          "{}: {} comes after {}, whose higher threshold it hides: the last row reached in table "
          "order is taken, so that row never applies (thresholds out of order)",
          ctx.Where(), name, RowName(highest, rows[highest]));
    } else {
      highest = i;
    }
    NoteHitEffects(spawner, ctx, name, row);
  }
  ctx.field.clear();
}

void EnemySpawner::NoteHitEffects(EnemySpawner& spawner, engine::LoadContext& ctx,
                                  const std::string& rowName, const DifficultyBlock& row) {
  const engine::Registry& registry = engine::Registry::Get();
  const std::pair<const char*, const std::vector<EnemyGroupTemplate>*> lists[] = {
      {"landedEnemies", &row.landedEnemies}, {"airEnemies", &row.airEnemies}};
  for (const auto& [listName, groups] : lists)
    for (const EnemyGroupTemplate& group : *groups) {
      RowField field(ctx, listName);
      group.prefab->ForEachComponent([&](const std::string& path, const nlohmann::json& c) {
        const engine::TypeInfo* info = c.is_object() && c.contains("type") && c["type"].is_string()
                                           ? registry.Find(c["type"].get<std::string>())
                                           : nullptr;
        const engine::FieldInfo* field = info ? info->FindField(kHitEffectField) : nullptr;
        if (!field) return;
        // A key the data leaves out is read from a freshly made default object, so the check sees
        // the value such an enemy starts with.
        const nlohmann::json key = c.contains(kHitEffectField)
                                       ? c[kHitEffectField]
                                       : field->write(info->makeDefault().get());
        if (!key.is_string()) return;  // the group's own load names a wrong kind
        const std::string where =
            fmt::format("{}: enemy '{}' of group '{}'", rowName, path, group.prefab->assetName());
        // An empty key names no pool: every hit would stop before the enemy could die.
        if (key.get<std::string>().empty())
          ctx.Fail(fmt::format("{} has an empty {}, which names no pool: a hit could never kill it",
                               where, kHitEffectField));
        spawner.hitEffectKeys_.push_back({key.get<std::string>(), where});
      });
    }
}

// Each key without a pool is logged once, with the first place that names it: three enemies
// sharing one such key give one error. Nothing is stopped here.
void EnemySpawner::CheckHitEffectPools() const {
  if (hitEffectKeys_.empty()) return;
  const PoolManager& pools = *PoolManager::Instance();
  std::vector<std::string> named;
  for (const HitEffectKey& k : hitEffectKeys_) {
    if (pools.Pools.count(k.key) || std::find(named.begin(), named.end(), k.key) != named.end())
      continue;
    named.push_back(k.key);
    engine::Log::Error(
        "EnemySpawner '{}': {} takes its hit effect from pool '{}', which pool manager '{}' does "
        "not have: a hit could never kill it",
        gameObject().path(), k.where, k.key, pools.gameObject().path());
  }
}

void EnemySpawner::Start() {
  CheckHitEffectPools();
  groundDraws_ = &engine::Random::Street(gameObject().path() + "/ground");
  airDraws_ = &engine::Random::Street(gameObject().path() + "/air");
  CameraFollow* follower = CameraFollow::For(*this);
  if (!follower) return;
  CameraFollow& camera = *follower;
  _initialHorizontalPosition = camera.CurrentPosition().x;
  cameraSubscription_ = camera.OnCameraUpdate.Subscribe([this] { OnCameraUpdate(); });
  // Differs from the threshold of a row from score 0, so the CheckDifficultyBlock call below sees
  // a change and copies that row in; an equal threshold would make it return early.
  currentDifficultyBlock.scoreForDifficulty = -1;
  currentDifficultyBlock.difficultyName = "none";
  CheckDifficultyBlock();
  lastRandomNumber = -1;
  elapsedTime = 0;
  spawnAirTime = airDraws_->Range(minMaxSpawnAinEnemyTime().x, minMaxSpawnAinEnemyTime().y);
  spawnedObjects.reserve(spawnedObjects.size() + defaultScenary.size());
  // Groups already standing in the scene count for the road's end and are taken back like placed
  // ones. They have to be listed from left to right.
  for (const auto& group : defaultScenary) spawnedObjects.push_back(group);
  ReserveGroups(camera);
}

// Works out how many copies of one group could be in play at once and makes room for them in pool
// and list. For a view 20 wide, despawnDistance 30, spawnDistance 20, longest group 10, widest
// space 5 and step 10, span is 20 + 30 + 30 + 30 = 110 and most is 12.
void EnemySpawner::ReserveGroups(const CameraFollow& camera) {
  // Ground groups follow one another at least the row's smallest space apart; the row runs from
  // despawnDistance behind the left edge to spawnDistance (or despawnDistance) beyond the right
  // one, overshooting by at most a group and a space. Air groups come one at a time, seconds apart.
  float longest = 0, widest = 0, step = std::numeric_limits<float>::infinity();
  for (const DifficultyBlock& row : difficultyBlocks) {
    widest = std::max(widest, row.spawnLandedRange.y);
    for (const EnemyGroupTemplate& g : row.landedEnemies) {
      longest = std::max(longest, g._lenght);
      step = std::min(step, row.spawnLandedRange.x + g._lenght);
    }
  }
  // The step stays infinite when no row has a ground group; then, as with a step of zero or less,
  // there is no count to derive.
  if (!(step > 0) || !std::isfinite(step)) return;
  const float span = camera.RightLimit() - camera.LeftLimit() + despawnDistance +
                     std::max(spawnDistance, despawnDistance) + 2 * (longest + widest);
  // Past this many of a group (a far-reaching spawner) the pool grows as it plays instead.
  constexpr float kMostReserved = 4096;
  // The cap is applied while the count is still a float, because converting a float too large for
  // int is undefined.
  const int most = static_cast<int>(std::min(std::ceil(span / step) + 1, kMostReserved));
  // The list in play holds at most that many ground groups and fewer air ones.
  spawnedObjects.reserve(spawnedObjects.size() + 2 * static_cast<std::size_t>(most));
  engine::ObjectPool& pool = engine::ObjectPool::Of(world());
  for (const DifficultyBlock& row : difficultyBlocks) {
    for (const EnemyGroupTemplate& g : row.landedEnemies)
      pool.Reserve(g.prefab, most, &transform());
    for (const EnemyGroupTemplate& g : row.airEnemies) pool.Reserve(g.prefab, most, &transform());
  }
}

// Takes the last row in table order whose threshold the score has reached: with 0, 100 and 300, a
// score of 150 gives the 100 row. Rows are told apart by threshold alone, and staying in one keeps
// the last drawn index.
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
  // The index belonged to the old row's list; -1 equals no index, so the first draw in the new row
  // is accepted.
  lastRandomNumber = -1;
}

// Outside Playing nothing moves on, not even the air clock. The ground fill runs before the air
// spawn, which uses the road's end the fill has just set.
void EnemySpawner::OnCameraUpdate() {
  if (GameManager::Instance()->gameState != GameState::Playing) return;
  HandleLeftLimit();
  HandleRightLimit();
  HandleAirSpawn();
}

void EnemySpawner::HandleLeftLimit() {
  if (spawnedObjects.empty()) return;
  EnemyGroup& oldest = *spawnedObjects.front();
  if (!PastRemovalLine(CameraFollow::Instance->LeftLimit(), oldest.RightLimit(), despawnDistance))
    return;
  TakeBack(oldest);
  spawnedObjects.erase(spawnedObjects.begin());
}

void EnemySpawner::HandleRightLimit() {
  const float cameraRight = CameraFollow::Instance->RightLimit();
  // A row without ground groups (only the empty row when no threshold matches) places nothing.
  fill_.Begin();
  const std::vector<EnemyGroupTemplate>& landed = currentDifficultyBlock.landedEnemies;
  fill_.Fill(
      *this, [&] { return !landed.empty() && SpawnedRightLimit() < cameraRight + spawnDistance; },
      [&] {
        const EnemyGroupTemplate& group = landed[ChooseLandedGroup()];
        const float space = groundDraws_->Range(spawnSpaceRange().x, spawnSpaceRange().y);
        // The x passed is the group's centre: a road ending at 40, a space of 3 and a length of 10
        // give 48, so the group spans 43 to 53 and 53 becomes the new end.
        Place(group, SpawnedRightLimit() + space + group._lenght * 0.5f);
      });
  if (spawnedObjects.empty()) return;
  EnemyGroup& newest = *spawnedObjects.back();
  if (!PastRemovalLine(cameraRight, newest.LeftLimit(), despawnDistance)) return;
  TakeBack(newest);
  spawnedObjects.pop_back();
}

// The caller makes sure the list is not empty. A row with a single group can only repeat itself,
// so the draws are limited and the repeat is accepted after the fifth.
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
  // The centre sits on the road's end itself, without a space or half length: an end at 50 and a
  // length of 6 span 47 to 53. Being last in the list, the group makes the next ground group start
  // from 53.
  Place(air[airDraws_->Range(0, static_cast<int>(air.size()))], SpawnedRightLimit());
  elapsedTime = 0;
  spawnAirTime = airDraws_->Range(minMaxSpawnAinEnemyTime().x, minMaxSpawnAinEnemyTime().y);
}

// Appends to the list, so x has to lie at or beyond the road's end for front and back to stay the
// outer groups.
void EnemySpawner::Place(const EnemyGroupTemplate& group, float x) {
  engine::GameObject& placed = engine::ObjectPool::Of(world()).Spawn(
      group.prefab, {x, group._spawnHeight, 0}, 0, &transform());
  spawnedObjects.push_back(placed.GetComponent<EnemyGroup>());
}

// Leaves the list alone: callers drop the entry themselves, or the same group would be handed back
// again on a later update.
void EnemySpawner::TakeBack(EnemyGroup& group) {
  engine::ObjectPool::Of(world()).Despawn(group.gameObject());
}

}  // namespace game

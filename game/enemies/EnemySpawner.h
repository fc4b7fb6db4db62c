// Keeps the road ahead of the camera filled with enemy groups and takes back those the camera has
// left behind, once per frame in the camera's OnCameraUpdate and only while the game is Playing.
// The difficulty row in force follows the score (GameManager::OnUpdateScore): its ground groups
// are placed one after another with a drawn free space between them, its air groups on a drawn
// timer. Groups come from and go back to the engine's object pool, as children of the spawner.
//
// spawnedObjects holds the groups in play, oldest (leftmost) first; it keeps its storage, so a
// steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/enemies/DifficultyBlock.h"
#include "game/enemies/EnemyGroup.h"
#include "game/world/FillBound.h"

namespace engine {
class LoadContext;
}  // namespace engine

namespace game {

class CameraFollow;

class EnemySpawner : public engine::Behaviour {
 public:
  float elapsedTime = 0;               // seconds counted towards the next air group
  float spawnAirTime = 0;              // seconds due between two air groups
  std::int32_t lastRandomNumber = -1;  // index of the last ground group chosen in this row
  DifficultyBlock currentDifficultyBlock;
  std::vector<DifficultyBlock> difficultyBlocks;
  std::vector<engine::Ref<EnemyGroup>> defaultScenary;  // placed by hand, left to right
  std::vector<engine::Ref<EnemyGroup>> spawnedObjects;
  float _initialHorizontalPosition = 0;  // world x, units: the camera's x at the start
  float spawnDistance = 20;    // how far beyond the camera's right edge groups are held ready
  float despawnDistance = 25;  // how far from the camera's edges a group at either end goes back

  float SpawnedRightLimit() const;
  float SpawnedLeftLimit() const;
  engine::Vector2 spawnSpaceRange() const { return currentDifficultyBlock.spawnLandedRange; }
  engine::Vector2 minMaxSpawnAinEnemyTime() const {
    return currentDifficultyBlock.spawnAerialRange;
  }

  // Takes the last row whose threshold the score has reached, if its threshold differs from the
  // row in force.
  void CheckDifficultyBlock();
  void OnCameraUpdate();

  // Rejects, as the scene loads, a table the spawner could not run: no row that applies from
  // score 0, a row without ground groups, a row whose smallest free space and shortest ground
  // group add up to nothing (the fill would never end) or so little that filling spawnDistance
  // takes more than a frame's placements, or an enemy it can place whose hit-effect key is empty.
  // Warns, naming row and field, about a row whose widest free space carries groups beyond
  // despawnDistance; an addition: also about a range whose min is above its max, an air time of
  // 0 s or less, and a threshold below an earlier row's (that row never applies). The warnings
  // change nothing the table does.
  static void CheckTable(EnemySpawner& spawner, engine::LoadContext& ctx);

  void Awake() override;
  void Start() override;

 private:
  void HandleLeftLimit();
  void HandleRightLimit();
  void HandleAirSpawn();
  // Index into the row's ground groups, avoiding the last one chosen (up to 5 draws).
  int ChooseLandedGroup();
  void Place(const EnemyGroupTemplate& group, float x);
  void TakeBack(EnemyGroup& group);
  // An addition: the groups of every row built ahead at the first frame, as many of each as the
  // densest row can put in play, so that play never builds one.
  void ReserveGroups(const CameraFollow& camera);

  // The hit-effect pool key of an enemy the table can place, and which enemy that is.
  struct HitEffectKey {
    std::string key;
    std::string where;
  };
  static void NoteHitEffects(EnemySpawner& spawner, engine::LoadContext& ctx,
                             const std::string& rowName, const DifficultyBlock& row);
  // Logs each noted key that no pool of the pool manager has (pools exist from the first frame).
  void CheckHitEffectPools() const;

  engine::Subscription scoreSubscription_;
  engine::Subscription cameraSubscription_;
  FillBound fill_;
  std::vector<HitEffectKey> hitEffectKeys_;  // filled by the load's check
  // The random sources of the ground and the air groups: the street's lanes of this spawner
  // (engine/core/Random.h).
  engine::RandomSource* groundDraws_ = &engine::Random::Source();
  engine::RandomSource* airDraws_ = &engine::Random::Source();
};

}  // namespace game

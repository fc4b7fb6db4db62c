#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "engine/core/data/ProjectSettings.h"
#include "game/enemies/EnemySpawner.h"

namespace enemies_test {
namespace {

// The game's own enemy data (assets/templates/enemies) on a plain street: the spawner template's
// table runs through every row as the score climbs, and every group of it comes into play.
class EnemyDataTest : public EnemyTest {
 protected:
  EnemyDataTest() {
    const auto game = testing_support::GameAssetDir();
    const auto copy = std::filesystem::copy_options::recursive |
                      std::filesystem::copy_options::overwrite_existing;
    for (const char* folder : {"templates", "animators", "sprites", "settings", "audio"})
      std::filesystem::copy(game / folder, assets / folder, copy);
    for (const char* material : {"HitFlash.json", "SpriteNormal.json", "AudioManager.json"})
      std::filesystem::copy(game / "resources" / material, assets / "resources", copy);
    engine::Assets::Get().ClearCache();
    engine::ProjectSettings::Reload();
  }
};

TEST_F(EnemyDataTest, TheSpawnerTemplatePlacesEveryGroupOfItsTableWithoutAnError) {
  Scene("Street", R"([
    {"name": "GameManager", "components": [{"type": "GameManager", "timePerScore": 0.01}]},
    {"name": "CameraRig", "position": [0, 0, -10], "components": [{"type": "CameraFollow"}],
     "children": [{"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]}]},
    {"template": "AudioManager"},
    {"template": "enemies/PoolManager"},
    {"template": "enemies/EnemySpawner"},
    {"name": "Floor", "layer": "Ground", "position": [0, -4.4, 0],
     "components": [{"type": "BoxCollider2D", "size": [2000, 2]}]},
    {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, -3.4, 0],
     "components": [{"type": "BoxCollider2D", "size": [0.8, 1.6], "offset": [0, 0.8]},
                    {"type": "PlayerController", "enabled": false}]}
  ])");
  world->scenes().LoadSceneNow("Street");
  auto& spawner = *world->FindObjectOfType<game::EnemySpawner>();
  std::set<std::string> rows, groups;
  float x = 0;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    if (Manager().gameState == game::GameState::Playing) x += 8 * kDt;
    PlacePlayer({x, 4, 0});  // above the traffic: only the spawner is under test
    Step();
    rows.insert(spawner.currentDifficultyBlock.difficultyName);
    for (const auto& g : spawner.spawnedObjects)
      groups.insert(g->name().substr(0, g->name().find('(')));
  }
  EXPECT_EQ(rows, (std::set<std::string>{"calle tranquila", "hora punta", "atasco", "caos"}));
  for (const char* group : {"BouncerGroup", "TruckGroup", "BouncerPair", "TruckBouncerGroup",
                            "MotorbikeTruckGroup", "HelicopterGroup"})
    EXPECT_EQ(groups.count(group), 1u) << group;
  for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Warning) << e.text;
}

}  // namespace
}  // namespace enemies_test

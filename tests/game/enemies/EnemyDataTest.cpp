#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "engine/core/data/ProjectSettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HelicopterController.h"
#include "game/services/audio/AudioController.h"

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
  // A street with the game's audio object and pools, a camera and a stand-in player; `extra`
  // objects go in first.
  void Street(const std::string& extra) {
    Scene("Street", "[" + extra + R"(
      {"name": "GameManager", "components": [{"type": "GameManager", "timePerScore": 0.1}]},
      {"name": "CameraRig", "position": [0, 0, -10], "components": [{"type": "CameraFollow"}],
       "children": [{"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]}]},
      {"template": "AudioManager"},
      {"template": "enemies/PoolManager"},
      {"name": "Floor", "layer": "Ground", "position": [0, -4.4, 0],
       "components": [{"type": "BoxCollider2D", "size": [2000, 2]}]},
      {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, -3.4, 0],
       "components": [{"type": "BoxCollider2D", "size": [0.8, 1.6], "offset": [0, 0.8]},
                      {"type": "PlayerController", "enabled": false}]}
    ])");
    world->scenes().LoadSceneNow("Street");
  }
};

TEST_F(EnemyDataTest, TheSpawnerTemplatePlacesEveryGroupOfItsTableWithoutAnError) {
  Street(R"({"template": "enemies/EnemySpawner"},)");
  auto& spawner = *world->FindObjectOfType<game::EnemySpawner>();
  std::set<std::string> rows, groups;
  // The groups placed by hand in the template, before the street takes them back.
  std::set<std::string> byHand;
  for (const auto& g : spawner.defaultScenary)
    if (g) byHand.insert(g->name());
  float x = 0;
  for (int frame = 0; frame < 60 * 16; ++frame) {
    if (Manager().gameState == game::GameState::Playing) x += 8 * kDt;
    PlacePlayer({x, 4, 0});  // above the traffic: only the spawner is under test
    Step();
    rows.insert(spawner.currentDifficultyBlock.difficultyName);
    for (const auto& g : spawner.spawnedObjects)
      groups.insert(g->name().substr(0, g->name().find('(')));
  }
  // What the table holds, read from the template: every row the score reached, and every group
  // of those rows (by its root object's name, which its instances carry).
  std::set<std::string> tableRows, tableGroups;
  for (const game::DifficultyBlock& row : spawner.difficultyBlocks) {
    if (row.scoreForDifficulty > Manager().Score()) continue;
    tableRows.insert(row.difficultyName);
    for (const auto* list : {&row.landedEnemies, &row.airEnemies})
      for (const game::EnemyGroupTemplate& group : *list)
        tableGroups.insert(group.prefab->json().value("name", std::string()));
  }
  tableGroups.insert(byHand.begin(), byHand.end());
  ASSERT_GT(tableRows.size(), 1u) << "the run reaches past the first row";
  EXPECT_EQ(rows, tableRows);
  EXPECT_EQ(groups, tableGroups);
  for (const auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Warning) << e.text;
}

TEST_F(EnemyDataTest, TheHelicoptersEngineSoundPlaysUntilItIsATenthOfAScreenPastTheLeftEdge) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "flying on");
    Restart();
    Street("");
    PlacePlayer({0, 6, 0});  // out of the attack run
    Step(2);
    const engine::Ref<game::HelicopterController> heli =
        Make("HelicopterGroup", {0, 0, 0}).GetComponentInChildren<game::HelicopterController>();
    ASSERT_TRUE(heli->helicopterAudioSource->isPlaying());
    if (killed) {
      heli->ApplyDamage(1);
      Step();
      EXPECT_FALSE(heli->helicopterAudioSource->isPlaying());
      continue;
    }
    StepUntil([&] { return heli->state == game::HelicopterState::Attacking; });
    const auto viewportX = [&] {
      return Camera().WorldToViewportPoint(heli->helicopterBody->transform().position()).x;
    };
    StepUntil([&] { return !heli->helicopterAudioSource->isPlaying(); });
    EXPECT_LE(viewportX(), -0.1f);
    EXPECT_GT(viewportX(), -0.1f - 0.02f);  // stopped on the frame it got there
    Step(30);
    EXPECT_FALSE(heli->helicopterAudioSource->isPlaying());  // and not again
    heli->gameObject().SetActive(false);
    heli->gameObject().SetActive(true);
    EXPECT_TRUE(heli->helicopterAudioSource->isPlaying());
  }
}

TEST_F(EnemyDataTest, TheHelicoptersEngineFollowsTheSoundSwitch) {
  Street("");
  PlacePlayer({0, 6, 0});
  Step(2);
  const engine::Ref<game::HelicopterController> heli =
      Make("HelicopterGroup", {0, 0, 0}).GetComponentInChildren<game::HelicopterController>();
  Step();
  const float on = heli->helicopterAudioSource->EffectiveVolume();
  EXPECT_GT(on, 0.0f);
  game::AudioController::Instance()->SetSoundVolume(0);  // what the pause window's switch does
  Step();
  EXPECT_EQ(heli->helicopterAudioSource->EffectiveVolume(), 0.0f);
  game::AudioController::Instance()->SetSoundVolume(0.8f);
  Step();
  EXPECT_FLOAT_EQ(heli->helicopterAudioSource->EffectiveVolume(), on);
}

}  // namespace
}  // namespace enemies_test

// The run on a small street (tests/fixtures/scenes/StreetRun.json, with the game's own
// templates): the player runs, jumps a bouncer, rides a truck's roof and falls when the truck
// crashes under a shot, while both spawners place and take back pieces and groups as the camera
// advances, one per end and frame.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Time.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/core/GameManager.h"
#include "game/enemies/BouncerController.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/TruckController.h"
#include "game/player/PlayerController.h"
#include "game/pooling/PoolManager.h"
#include "game/world/CameraFollow.h"
#include "game/world/ScenaryObjectSpawner.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;

constexpr float kDt = 1.0f / 60.0f;

class StreetRunTest : public game_test::GameTest {
 protected:
  StreetRunTest() {
    static const bool registered = [] {
      auto& r = engine::Registry::Get();
      engine::RegisterRenderTypes(r);
      engine::RegisterAnimTypes(r);
      engine::RegisterUiTypes(r);
      engine::RegisterAudioTypes(r);
      engine::RegisterPhysicsTypes(r);
      return true;
    }();
    (void)registered;
    namespace fs = std::filesystem;
    const fs::path game = testing_support::GameAssetDir();
    for (const char* folder :
         {"templates", "animators", "audio", "resources", "settings", "sprites"})
      fs::copy(game / folder, assets / folder,
               fs::copy_options::recursive | fs::copy_options::update_existing);
    WriteAsset("resources/SaveConfig.json",  // the fixture's cheap key derivation again
               R"({"type": "SaveManagerConfig", "password": "test-password", "filename": "save",)"
               R"( "iterations": 1})");
    fs::create_directories(assets / "scenes");
    fs::copy(testing_support::FixtureDir() / "scenes" / "StreetRun.json", assets / "scenes");
  }
  void TearDown() override {
    for (const auto& e : log.entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << "error logged: " << e.text;
  }

  // Steps one frame and checks both rows: at most one piece or group left each end, pieces
  // side by side, the spawned groups 30 to 40 apart and reaching 20 beyond the view.
  void Frame() {
    const std::vector<float> piecesBefore = PieceLefts(), groupsBefore = GroupLefts();
    Step();
    const std::vector<float> pieces = PieceLefts(), groups = GroupLefts();
    ExpectOneEachEnd(piecesBefore, pieces, "pieces");
    ExpectOneEachEnd(groupsBefore, groups, "groups");
    for (std::size_t i = 1; i < street->spawnedObjects.size(); ++i)
      EXPECT_NEAR(street->spawnedObjects[i]->LeftLimit(),
                  street->spawnedObjects[i - 1]->RightLimit(), 1e-3);
    const auto& spawned = enemies->spawnedObjects;
    for (std::size_t i = 2; i < spawned.size(); ++i) {  // the first two are the hand-placed ones
      const float gap = spawned[i]->LeftLimit() - spawned[i - 1]->RightLimit();
      EXPECT_GE(gap, 30 - 1e-3);
      EXPECT_LE(gap, 40 + 1e-3);
    }
    if (game::GameManager::Instance()->gameState == game::GameState::Playing) {
      EXPECT_GE(enemies->SpawnedRightLimit(),
                game::CameraFollow::Instance->RightLimit() + enemies->spawnDistance);
    }
  }
  std::vector<float> PieceLefts() const {
    std::vector<float> out;
    for (std::size_t i = 0; i < street->spawnedObjects.size(); ++i)
      out.push_back(street->spawnedObjects[i]->LeftLimit());
    return out;
  }
  std::vector<float> GroupLefts() const {
    std::vector<float> out;
    for (const auto& g : enemies->spawnedObjects) out.push_back(g->LeftLimit());
    return out;
  }
  static void ExpectOneEachEnd(const std::vector<float>& before, const std::vector<float>& after,
                               const char* what) {
    if (before.empty() || after.empty()) return;
    const auto front = std::count_if(before.begin(), before.end(),
                                     [&](float l) { return l < after.front() - 1e-3f; });
    const auto back = std::count_if(before.begin(), before.end(),
                                    [&](float l) { return l > after.back() + 1e-3f; });
    EXPECT_LE(front, 1) << what;
    EXPECT_LE(back, 1) << what;
  }
  Vector3 PlayerAt() const { return player->transform().position(); }

  engine::Ref<game::ScenaryObjectSpawner> street;
  engine::Ref<game::EnemySpawner> enemies;
  engine::Ref<game::PlayerController> player;
};

TEST_F(StreetRunTest, ThePlayerJumpsABouncerRidesATruckAndFallsWhenItCrashes) {
  world->scenes().LoadSceneNow("StreetRun");
  street = world->FindObjectOfType<game::ScenaryObjectSpawner>();
  enemies = world->FindObjectOfType<game::EnemySpawner>();
  player = world->FindObjectOfType<game::PlayerController>();
  const engine::Ref<game::BouncerController> bouncer =
      world->FindByPath("Bouncer Group/Bouncer")->GetComponent<game::BouncerController>();
  const engine::Ref<game::TruckController> truck =
      world->FindByPath("Truck Group/Truck")->GetComponent<game::TruckController>();
  const engine::Ref<engine::GameObject> bouncerGroup = world->FindByPath("Bouncer Group");
  auto& input = *player->inputState;

  // Running: the street scrolls, the spawners fill ahead. Jump when the bouncer is close.
  int jumpFrames = 0;
  for (int frame = 0; frame < 600 && PlayerAt().x < bouncer->transform().position().x + 3;
       ++frame) {
    const float ahead = bouncer->transform().position().x - PlayerAt().x;
    if (jumpFrames == 0 && ahead < 3.4f) jumpFrames = 1;
    input.SetJumpButtonStatePressed(jumpFrames > 0 && jumpFrames < 25);
    if (jumpFrames > 0) ++jumpFrames;
    Frame();
  }
  input.SetJumpButtonStatePressed(false);
  ASSERT_GT(PlayerAt().x, bouncer->transform().position().x + 3) << "the player never got past";
  EXPECT_FLOAT_EQ(player->CurrentHealth, player->Health) << "the bouncer caught the player";
  EXPECT_GT(enemies->spawnedObjects.size(), 2u) << "no group placed after the hand-placed ones";

  // Onto the roof of the truck before it drives off, then ride it.
  while (truck->transform().position().x - PlayerAt().x > 7) Frame();
  game::TruckRoof& roof = *truck->myRoof;
  const float roofTop = roof.transform().position().y + 0.3f;
  player->transform().SetPosition({roof.transform().position().x - 1.2f, roofTop + 0.05f, 0});
  for (int i = 0; i < 8; ++i) Frame();
  auto& mover = *player->myCharacterController;
  EXPECT_EQ(mover.StandingOn().get(), &roof.gameObject());
  EXPECT_NEAR(PlayerAt().y, roofTop, 0.05f);
  const float before = PlayerAt().x;
  Frame();
  EXPECT_NEAR(PlayerAt().x - before, (player->HorizontalSpeed + roof.CurrentSpeed().x) * kDt, 0.02f)
      << "carried at the truck's speed";

  // A shot through the truck's body (fired from street height: one from the roof passes over the
  // body) crashes it; the roof goes and the rider falls to the street.
  game::PoolManager::Instance()
      ->GetPrefabPool("kameAttack")
      .Spawn(truck->transform().position() + Vector3(-2.5f, 1, 0), 0);
  for (int i = 0; i < 30 && truck->state != game::TruckStates::Crashed; ++i) Frame();
  ASSERT_EQ(truck->state, game::TruckStates::Crashed);
  EXPECT_FALSE(roof.gameObject().activeSelf());
  Frame();
  EXPECT_FALSE(mover.State().IsGrounded()) << "nothing under the rider once the roof is gone";
  for (int i = 0; i < 90 && !mover.State().IsGrounded(); ++i) Frame();
  EXPECT_TRUE(mover.State().IsGrounded());
  EXPECT_NEAR(PlayerAt().y, -3.4f, 0.05f) << "on the street, not on the roof";

  // Running on, the hand-placed groups fall behind and are taken back (destroyed: no pool made
  // them).
  for (int i = 0; i < 900 && bouncerGroup; ++i) Frame();
  EXPECT_FALSE(bouncerGroup);
}

}  // namespace

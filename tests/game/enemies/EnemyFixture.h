// The enemies' test arena (tests/fixtures/scenes/EnemyArena.json): a long floor at y 0, a camera
// follower, a pool manager with the pools "hit", "glow" and "shot", a disabled game manager and a
// stand-in player (tag "Player", a box, a disabled PlayerController that still takes hits). The
// player is moved by hand; enemies come from the small templates in
// tests/fixtures/templates/enemies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Template.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/pooling/PoolManager.h"
#include "game/world/CameraFollow.h"
#include "support/GameFixture.h"

namespace enemies_test {

using engine::Vector3;

inline constexpr float kDt = 1.0f / 60.0f;

class EnemyTest : public game_test::GameTest {
 protected:
  EnemyTest() {
    static const bool registered = [] {
      auto& r = engine::Registry::Get();
      engine::RegisterRenderTypes(r);
      engine::RegisterAnimTypes(r);
      engine::RegisterAudioTypes(r);
      engine::RegisterPhysicsTypes(r);
      return true;
    }();
    (void)registered;
    const auto fixtures = testing_support::FixtureDir();
    const auto copy = std::filesystem::copy_options::recursive |
                      std::filesystem::copy_options::overwrite_existing;
    for (const char* folder : {"animators", "resources", "templates"})
      std::filesystem::copy(fixtures / folder, assets / folder, copy);
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::copy(fixtures / "scenes" / "EnemyArena.json", assets / "scenes", copy);
    engine::Assets::Get().ClearCache();
  }

  // A routine or hook that failed would hide behind a passing check: no test leaves an error.
  void TearDown() override {
    for (const auto& e : log.entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << "error logged: " << e.text;
  }

  // Loads the arena with the player at `player`.
  void Arena(Vector3 player = {-30, 0, 0}) {
    world->scenes().LoadSceneNow("EnemyArena");
    PlacePlayer(player);
    Player().CurrentHealth = 100;
  }
  engine::GameObject& Make(const std::string& templateName, Vector3 at) {
    auto tmpl = engine::Assets::Get().Load<engine::Template>("enemies/" + templateName);
    return world->Instantiate(*tmpl, at, 0);
  }
  template <class T>
  T& MakeWith(const std::string& templateName, Vector3 at) {
    return *Make(templateName, at).GetComponent<T>();
  }
  void PlacePlayer(Vector3 at) { PlayerObject().transform().SetPosition(at); }
  engine::GameObject& PlayerObject() const { return *world->FindWithTag("Player"); }
  game::PlayerController& Player() const {
    return *PlayerObject().GetComponent<game::PlayerController>();
  }
  game::GameManager& Manager() const { return *game::GameManager::Instance(); }
  engine::Camera& Camera() const { return game::CameraFollow::Instance->MyCamera(); }
  game::PrefabPool& Pool(const std::string& key) const {
    return game::PoolManager::Instance()->GetPrefabPool(key);
  }
  // The instances of a pool that are handed out (active) now.
  std::vector<engine::GameObject*> HandedOut(const std::string& key) const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : Pool(key).GetPoolParent()->transform().children())
      if (child->gameObject().activeSelf()) out.push_back(&child->gameObject());
    return out;
  }
  // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
  template <class F>
  int StepUntil(F done, int limit = 600) {
    int frames = 0;
    while (!done() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }
  float Time() const { return static_cast<float>(world->time().time); }
};

}  // namespace enemies_test

// The fixture scene "PlayerRun": the game's Player and Hud templates on a long floor, with a
// camera follower, a game manager and the two effect pools (markers as effects). Keys, pad buttons
// and frames are driven from the test.
#pragma once

#include <filesystem>
#include <string>

#include <SDL2/SDL_gamecontroller.h>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/core/GameManager.h"
#include "game/motion/CharacterController2D.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInputState.h"
#include "support/GameFixture.h"

namespace player_test {

inline constexpr int kFps = 60;
inline constexpr int kFramesToPlaying = 2 * kFps + 1;  // the manager's first frame, then 2 s
inline constexpr float kFloorY = -2.5f;

class PlayerTest : public game_test::GameTest {
 protected:
  PlayerTest() {
    static const bool registered = [] {
      auto& r = engine::Registry::Get();
      engine::RegisterRenderTypes(r);
      engine::RegisterAnimTypes(r);
      engine::RegisterUiTypes(r);
      engine::RegisterPhysicsTypes(r);
      game::RegisterGameTypes(r);
      return true;
    }();
    (void)registered;
    for (const char* file :
         {"settings/project.json", "animators/runner.json", "resources/SpriteNormal.json",
          "resources/HitFlash.json", "templates/player/Player.json", "templates/player/Hud.json"})
      Copy(testing_support::GameAssetDir(), file);
    for (const char* file : {"scenes/PlayerRun.json", "templates/player_test/ChargeMarker.json",
                             "templates/player_test/ShotMarker.json"})
      Copy(testing_support::FixtureDir(), file);
    engine::ProjectSettings::Reload();
  }

  // Loads PlayerRun; the manager is still Waiting.
  void LoadRun() {
    world->scenes().LoadSceneNow("PlayerRun");
    player = game::PlayerController::FindTagged(*world).get();
    ASSERT_NE(player, nullptr);
    mover = player->myCharacterController.get();
    input = player->inputState.get();
  }
  // Loads PlayerRun and steps until the manager plays and the player runs.
  void LoadPlaying() {
    LoadRun();
    Step(kFramesToPlaying + 1);
    ASSERT_EQ(Manager().gameState, game::GameState::Playing);
    ASSERT_EQ(player->state, game::PlayerState::Running);
  }
  game::GameManager& Manager() { return *game::GameManager::Instance(); }

  void Key(SDL_Keycode key, bool down) {
    engine::InputEvent e;
    e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
    e.key = key;
    engine::Input::Of(*world).Push(e);
  }
  void PadButton(int button, bool down) {
    engine::InputEvent e;
    e.kind = down ? engine::InputEvent::Kind::ButtonDown : engine::InputEvent::Kind::ButtonUp;
    e.button = button;
    engine::Input::Of(*world).Push(e);
  }
  // Down in the next frame, up in the one after.
  void Tap(SDL_Keycode key) {
    Key(key, true);
    Step();
    Key(key, false);
    Step();
  }
  float Feet() const { return player->transform().position().y; }
  float Now() const { return world->time().time; }
  // Steps until `done` or `frames` have passed; returns whether `done` held.
  template <class F>
  bool StepUntil(F&& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  game::PlayerController* player = nullptr;
  game::CharacterController2D* mover = nullptr;
  game::PlayerInputState* input = nullptr;

 private:
  void Copy(const std::filesystem::path& from, const std::string& file) {
    std::filesystem::create_directories((assets / file).parent_path());
    std::filesystem::copy_file(from / file, assets / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
};

}  // namespace player_test

// Fixture of the window, game-flow and front-end tests: the game's types and the engine modules
// the windows use, the overlay and a small audio object as resources, a scene of windows with a
// menu controller (and a game manager unless asked otherwise), the player's death as a test event,
// and the back key.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <SDL.h>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Event.h"
#include "engine/core/data/Registry.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/core/GameManager.h"
#include "game/core/RunEvents.h"
#include "game/ui/MenuController.h"
#include "support/GameFixture.h"

namespace game_test {

constexpr int kFps = 60;

class MenuTest : public GameTest {
 protected:
  MenuTest() {
    static const bool registered = [] {
      engine::Registry& r = engine::Registry::Get();
      engine::RegisterRenderTypes(r);
      engine::RegisterAnimTypes(r);
      engine::RegisterUiTypes(r);
      engine::RegisterAudioTypes(r);
      return true;
    }();
    (void)registered;
    WriteAsset("resources/ScreenEffectsManager.json",
               Slurp(testing_support::GameAssetDir() / "resources/ScreenEffectsManager.json"));
    std::filesystem::create_directories(assets / "audio");
    std::filesystem::copy_file(testing_support::GameAssetDir() / "audio/select.wav",
                               assets / "audio/select.wav");
    WriteAsset("resources/AudioManager.json", R"({"name": "AudioManager", "components": [
      {"type": "AudioFacility", "Playlist": [{"Name": "select", "File": "select.wav"},
                                             {"Name": "Zandrel8bit", "File": "select.wav"}]},
      {"type": "AudioController"}]})");
  }

  static std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A window object of `type` with its canvas and canvas group; `fields` go into the window's
  // component ("key": value, ...), `children` into its children list.
  static std::string Window(const std::string& name, const std::string& type,
                            const std::string& fields = "", const std::string& children = "") {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"},
      {"type": ")" +
           type + "\"" + (fields.empty() ? "" : ", " + fields) + R"(}], "children": [)" + children +
           "]}";
  }
  static std::string Label(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text"}]})";
  }
  static std::string Image(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Image"}]})";
  }

  // The menu controller (pausing on focus loss) with the five game windows; show and hide times in
  // seconds.
  static std::string Windows(float showTime = 0.3f, float hideTime = 0.1f) {
    return R"({"name": "Menu", "components": [
        {"type": "MenuSystemController", "showAnimationTime": )" +
           std::to_string(showTime) + R"(, "hideAnimationTime": )" + std::to_string(hideTime) +
           R"(},
        {"type": "MenuController", "menuWindows": ["Quit", "Pause", "Credits", "GameOver", "Config"]},
        {"type": "PauseOnFocusLoss"}]},)" +
           Window("Quit", "QuitGameUI") + "," +
           Window("Pause", "PauseUI",
                  R"("musicButtonImage": "Pause/Music", "fxButtonImage": "Pause/Fx",
                     "enabledButtonColor": [1, 1, 1, 1], "disabledButtonColor": [0.5, 0.5, 0.5, 1])",
                  Image("Music") + "," + Image("Fx")) +
           "," + Window("Credits", "CreditsUI") + "," +
           Window(
               "GameOver", "GameOverUI",
               R"("myAnimator": "GameOver/Stars", "highscoreText": "GameOver/Title",
                     "scoreText": "GameOver/Score", "recordOnly": "GameOver/Stars")",
               Label("Title") + "," + Label("Score") +
                   R"(, {"name": "Stars", "components": [{"type": "Animator", "enabled": false}]})") +
           "," + Window("Config", "ConfigUI");
  }
  static std::string Manager() {
    return R"({"name": "GameManager", "components": [{"type": "GameManager"}]})";
  }

  // Loads `objects` as the scene `name` (replacing every loaded scene) and runs its first frame.
  void Load(const std::string& name, const std::string& objects) {
    Scene(name, "[" + objects + "]");
    world->scenes().LoadSceneNow(name);
    Step();
  }
  // The game scene: windows and a game manager; the main menu: windows only.
  void LoadGame(float showTime = 0.3f, float hideTime = 0.1f) {
    Scene("MainMenu", "[" + Windows(showTime, hideTime) + "]");
    Load("Game", Windows(showTime, hideTime) + "," + Manager());
  }

  game::MenuController& menu() { return *game::MenuController::Instance(); }
  game::GameManager& manager() { return *game::GameManager::ExistingInstance(); }
  template <class W>
  W& window(const std::string& name) {
    return *world->FindByPath(name)->GetComponent<W>();
  }

  void PressKey(SDL_Keycode key) {
    auto& input = engine::Input::Of(*world);
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::KeyDown;
    e.key = key;
    input.Push(e);
    Step();
    e.kind = engine::InputEvent::Kind::KeyUp;
    input.Push(e);
    Step();
  }
  void PressBack() { PressKey(SDLK_ESCAPE); }
  // Enough unscaled time for any show or hide of the fixture's windows to end.
  void SettleWindows() { Step(kFps / 2); }

  engine::Event<>& playerDeath = game::RunEvents::PlayerDeath;
};

}  // namespace game_test

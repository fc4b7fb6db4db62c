// Fixture of the game's tests: the game's types (and the interface's) registered, a
// temporary asset folder with a "SaveConfig" whose key derivation is cheap, and a temporary data
// folder for the save file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/core/data/Registry.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "support/Harness.h"

namespace game_test {

class GameTest : public testing_support::WorldTest {
 protected:
  GameTest() {
    // The game manager makes the screen overlay, an interface object, when it is created.
    static const bool registered = (engine::RegisterUiTypes(engine::Registry::Get()),
                                    game::RegisterGameTypes(engine::Registry::Get()), true);
    (void)registered;
    UseTempAssets();
    WriteAsset(
        "resources/SaveConfig.json",
        R"({"type": "SaveManagerConfig", "password": "test-password", "filename": "save", "iterations": 1})");
    data = testing_support::TempDir("data");
    engine::SetDataFolder(data);
  }
  ~GameTest() override {
    world.reset();
    engine::SetDataFolder({});
  }

  // A fresh world in the same process, like the next start of the game.
  void Restart() {
    world.reset();
    world = std::make_unique<engine::World>();
  }
  void Scene(const std::string& name, const std::string& objects) {
    WriteAsset("scenes/" + name + ".json", R"({"objects": )" + objects + "}");
  }
  std::filesystem::path SaveFile() const { return data / "save.sav"; }
  std::filesystem::path BackupFile() const { return data / "save.sav.bac"; }
  std::filesystem::path DamagedFile() const { return data / "save.sav.damaged"; }
  bool Logged(engine::LogLevel level, const std::string& part) const {
    for (const auto& e : log.entries())
      if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path data;
};

}  // namespace game_test

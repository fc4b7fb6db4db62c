// A game that syncs its save file all the time, for the tests that kill it or take its disk away:
// a scene with a game manager alone, whose best score grows by 10,000 a second of game time, and
// a script that pauses (which syncs) and resumes every other frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/storage/SaveFile.h"
#include "support/Harness.h"

namespace sync_game {

constexpr const char* kPassword = "kill test";
constexpr int kFrames = 20'000;  // far more syncs than a test lets it reach

// Writes `dir`/assets (returned) and the script `dir`/syncs.txt.
inline std::filesystem::path WriteAssets(const std::filesystem::path& dir) {
  const auto assets = dir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(assets / "resources");
  std::filesystem::copy(testing_support::FixtureDir() / "settings", assets / "settings",
                        std::filesystem::copy_options::recursive);
  std::ofstream(assets / "resources" / "SaveConfig.json")
      << R"({"type": "SaveManagerConfig", "password": ")" << kPassword
      << R"(", "filename": "savegame", "iterations": 1})";
  std::ofstream(assets / "scenes" / "KillSync.json")
      << R"({"objects": [{"name": "GameManager", "components": [)"
         R"({"type": "GameManager", "timePerScore": 0.0001}]}]})";
  std::ofstream script(dir / "syncs.txt");
  for (int frame = 130; frame < kFrames; frame += 2)
    script << frame << " app pause\n" << frame + 1 << " app resume\n";
  return assets;
}

// The best score on disk, read the way the game reads it: from the file, else from its backup.
// Copies are read, because opening the save file itself would clear the running game's
// temporaries (one reader or writer per file at a time).
struct DiskValue {
  bool readable = false;  // the file or, failing that, its backup
  std::int32_t value = 0;
};

inline DiskValue ReadBestScore(const std::filesystem::path& file,
                               const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  const auto copy = scratch / file.filename();
  for (const std::string suffix : {"", ".bac"}) {
    std::error_code ec;  // either may be missing, or replaced while copied: the copy is whole
    std::filesystem::remove(copy.string() + suffix, ec);
    std::filesystem::copy_file(file.string() + suffix, copy.string() + suffix, ec);
  }
  engine::SaveFile save(copy, kPassword, 1);
  try {
    save.Load();
    return {true, save.Get<std::int32_t>("MaxScore", 0)};
  } catch (const engine::SaveFileError&) {
  }
  engine::SaveFile backup(save.backupFile(), kPassword, 1);
  try {
    backup.Load();
    return {true, backup.Get<std::int32_t>("MaxScore", 0)};
  } catch (const engine::SaveFileError&) {
    return {};
  }
}

}  // namespace sync_game

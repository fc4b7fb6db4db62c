// The real game process is killed (SIGKILL) at random moments while it syncs its save file on
// every pause. After each kill the file reads, or else its backup does, and never holds less than
// a value seen on disk before the kill; the temporaries that killed syncs left are gone after the
// next start. ZANDREL_KILL_ROUNDS sets the number of kills (./dev kill runs 1,000).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/SaveFile.h"
#include "support/Harness.h"

extern char** environ;

namespace {

constexpr const char* kPassword = "kill test";
constexpr int kDefaultRounds = 20;
constexpr int kFrames = 20'000;  // far more syncs than a round lives to see

int Rounds() {
  const char* env = std::getenv("ZANDREL_KILL_ROUNDS");
  return env && std::atoi(env) > 0 ? std::atoi(env) : kDefaultRounds;
}

// A game manager alone: its best score grows by 10,000 a second of game time, and every pause
// syncs it. The script pauses and resumes every other frame.
std::filesystem::path WriteAssets(const std::filesystem::path& dir) {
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

pid_t StartGame(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  return rc == 0 ? pid : -1;
}

// The best score on disk, read the way the game reads it: from the file, else from its backup.
// Copies are read, because opening the save file itself would clear the running game's
// temporaries (one reader or writer per file at a time).
struct DiskValue {
  bool readable = false;  // the file or, failing that, its backup
  std::int32_t value = 0;
};

DiskValue ReadBestScore(const std::filesystem::path& file, const std::filesystem::path& scratch) {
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

int Temporaries(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.path().filename().string().find(".tmp.") != std::string::npos;
  return count;
}

TEST(SaveKill, KilledSyncsNeverLoseACompletedSync) {
  const auto dir = testing_support::TempDir("kill");
  const auto assets = WriteAssets(dir);
  const auto data = dir / "data";
  const auto file = data / "savegame.sav";
  const std::vector<std::string> args = {
      ZANDREL_EXE, "--headless", "--assets",    assets.string(), "--scene",
      "KillSync",  "--data-dir", data.string(), "--script",      (dir / "syncs.txt").string(),
      "--frames",  "400000"};
  std::mt19937 random(20261225);
  std::int32_t seen = 0;  // the highest value read from disk so far
  int killsAfterASync = 0, maxTemporaries = 0;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = StartGame(args);
    ASSERT_GT(pid, 0);
    // Read what completed syncs put on disk a few times, then kill at a random moment.
    const int reads = static_cast<int>(random() % 3);
    for (int i = 0; i < reads; ++i) {
      ::usleep(static_cast<useconds_t>(random() % 40'000));
      if (!std::filesystem::exists(file)) continue;
      const DiskValue now = ReadBestScore(file, dir / "scratch");
      ASSERT_TRUE(now.readable);
      ASSERT_GE(now.value, seen);
      seen = now.value;
    }
    // The game starts syncing some 40 ms after it starts.
    ::usleep(static_cast<useconds_t>(20'000 + random() % 100'000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself: " << status;
    maxTemporaries = std::max(maxTemporaries, Temporaries(data));
    if (!std::filesystem::exists(file)) continue;
    const DiskValue after = ReadBestScore(file, dir / "scratch");
    ASSERT_TRUE(after.readable) << "neither the file nor its backup reads";
    ASSERT_GE(after.value, seen) << "older than a sync that had completed";
    killsAfterASync += after.value > 0;
    seen = after.value;
  }
  // The next start removes what killed syncs left behind.
  const pid_t pid = StartGame({ZANDREL_EXE, "--headless", "--assets", assets.string(), "--scene",
                               "KillSync", "--data-dir", data.string(), "--frames", "1"});
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Temporaries(data), 0);
  EXPECT_GT(seen, 0) << "no sync completed in " << rounds << " rounds";
  RecordProperty("kills", rounds);
  RecordProperty("kills_after_a_sync", killsAfterASync);
  RecordProperty("most_temporaries_left_by_one_kill", maxTemporaries);
  std::cout << rounds << " kills, " << killsAfterASync << " after a completed sync; at most "
            << maxTemporaries << " temporaries left beside the file; best score " << seen << "\n";
}

}  // namespace

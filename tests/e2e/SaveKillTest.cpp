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
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SyncGame.h"
#include "engine/storage/SaveFile.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using testing_support::StartGame;

constexpr int kDefaultRounds = 20;

int Rounds() {
  const char* env = std::getenv("ZANDREL_KILL_ROUNDS");
  return env && std::atoi(env) > 0 ? std::atoi(env) : kDefaultRounds;
}

int Temporaries(const std::filesystem::path& folder) {
  int count = 0;
  std::error_code ec;  // no folder yet: nothing left
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    count += it->path().filename().string().find(".tmp.") != std::string::npos;
  return count;
}

TEST(SaveKill, KilledSyncsNeverLoseACompletedSync) {
  const auto dir = testing_support::TempDir("kill");
  const auto assets = sync_game::WriteAssets(dir);
  const auto data = dir / "data";
  const auto file = data / "savegame.sav";
  const std::vector<std::string> args = {"--headless",
                                         "--assets",
                                         assets.string(),
                                         "--scene",
                                         "KillSync",
                                         "--data-dir",
                                         data.string(),
                                         "--script",
                                         (dir / "syncs.txt").string(),
                                         "--frames",
                                         std::to_string(sync_game::kFrames)};
  std::mt19937 random(20261225);
  std::int32_t seen = 0;  // the highest value read from disk so far
  int killsAfterASync = 0, maxTemporaries = 0;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::filesystem::file_time_type before = std::filesystem::exists(file)
                                                       ? std::filesystem::last_write_time(file)
                                                       : std::filesystem::file_time_type::min();
    const pid_t pid = StartGame(args);
    ASSERT_GT(pid, 0);
    // Once this run has synced (however slow its start, as under the sanitizers), read what the
    // completed syncs put on disk a few times, then kill at a random moment of the next syncs.
    for (int waited = 0; waited < 10'000; ++waited) {
      std::error_code ec;
      if (std::filesystem::last_write_time(file, ec) > before && !ec) break;
      ::usleep(1000);
    }
    const int reads = static_cast<int>(random() % 3);
    for (int i = 0; i < reads; ++i) {
      ::usleep(static_cast<useconds_t>(random() % 20'000));
      const sync_game::DiskValue now = sync_game::ReadBestScore(file, dir / "scratch");
      ASSERT_TRUE(now.readable);
      ASSERT_GE(now.value, seen);
      seen = now.value;
    }
    ::usleep(static_cast<useconds_t>(random() % 30'000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself: " << status;
    maxTemporaries = std::max(maxTemporaries, Temporaries(data));
    if (!std::filesystem::exists(file)) continue;
    const sync_game::DiskValue after = sync_game::ReadBestScore(file, dir / "scratch");
    ASSERT_TRUE(after.readable) << "neither the file nor its backup reads";
    ASSERT_GE(after.value, seen) << "older than a sync that had completed";
    killsAfterASync += std::filesystem::last_write_time(file) > before;
    seen = after.value;
  }
  // The next start removes what killed syncs left behind.
  const pid_t pid = StartGame({"--headless", "--assets", assets.string(), "--scene", "KillSync",
                               "--data-dir", data.string(), "--frames", "1"});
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

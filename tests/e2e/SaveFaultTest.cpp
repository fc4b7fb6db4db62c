// The game's save folder fails under it: a full disk (a small tmpfs, filled) and a folder that
// turns read-only while the game syncs. Each failed sync is a clear error naming the file and the
// reason, the file of the last good sync stays whole, and the game runs on to its end. The folder
// is mounted in a user and mount namespace of its own (unshare), so no privilege is needed.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "SyncGame.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using testing_support::GameCommand;
using testing_support::Slurp;

class SaveFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("unshare -rm true > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "cannot make a mount namespace (unshare -rm) to mount a small tmpfs";
    dir = testing_support::TempDir("fault");
    assets = sync_game::WriteAssets(dir);
  }

  // Two runs of the game with its data folder on a fresh 256 KiB tmpfs: a good one of 300 frames,
  // then one of `frames` frames. The shell commands `before` run between the two, `during` while
  // the second runs (the folder is $D). What the folder holds at the end is copied to `dir`/after.
  int RunWithTrouble(const std::string& before, const std::string& during, int frames) {
    const std::string game = GameCommand() + " --headless --assets '" + assets.string() +
                             "' --scene KillSync --data-dir \"$D\" --script '" +
                             (dir / "syncs.txt").string() + "'";
    const std::string script =
        "set -e; D='" + (dir / "data").string() + "'; mkdir -p \"$D\" '" +
        (dir / "after").string() + "'; mount -t tmpfs -o size=256k tmpfs \"$D\"; " + game +
        " --frames 300 > '" + (dir / "first.txt").string() + "' 2>&1; " + before + "; " + game +
        " --frames " + std::to_string(frames) + " --log '" + (dir / "run.log").string() +
        "' --summary '" + (dir / "summary.json").string() + "' > '" +
        (dir / "output.txt").string() + "' 2>&1 & GAME=$!; " + during +
        "; wait $GAME; cp -a \"$D\"/. '" + (dir / "after").string() + "'";
    std::ofstream(dir / "trouble.sh") << script << "\n";
    const int status =
        std::system(("unshare -rm sh '" + (dir / "trouble.sh").string() + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The run ended by its limit, with the failed syncs logged, and the folder holds a save file of
  // an earlier, good sync.
  void ExpectTheGoodFileKeptAndTheGameRanOn(int frames, const std::string& reason) {
    const auto summary = nlohmann::json::parse(Slurp(dir / "summary.json"));
    EXPECT_EQ(summary["exit_reason"], "frames");
    EXPECT_EQ(summary["frames"], frames) << "the game went on to its end";
    EXPECT_GT(summary["errors"], 0);
    const std::string log = Slurp(dir / "run.log");
    EXPECT_NE(log.find("error Exception in OnApplicationPause of 'SaveManager' (SaveManager): save "
                       "file " +
                       (dir / "data" / "savegame.sav").string()),
              std::string::npos)
        << log.substr(0, 2000);
    EXPECT_NE(log.find(reason), std::string::npos) << log.substr(0, 2000);
    const sync_game::DiskValue kept =
        sync_game::ReadBestScore(dir / "after" / "savegame.sav", dir / "scratch");
    EXPECT_TRUE(kept.readable);
    EXPECT_GT(kept.value, 0);
  }

  std::filesystem::path dir, assets;
};

TEST_F(SaveFaultTest, AFullDiskIsAnErrorAndTheLastGoodSaveStays) {
  ASSERT_EQ(
      RunWithTrouble("dd if=/dev/zero of=\"$D\"/filler bs=4k 2>/dev/null || true", "true", 600), 0)
      << Slurp(dir / "output.txt");
  ExpectTheGoodFileKeptAndTheGameRanOn(600, "No space left on device");
  // (A folder that turns read-only between a write and its rename keeps the temporary, which
  // cannot be removed there; the next start removes it.)
  for (const auto& entry : std::filesystem::directory_iterator(dir / "after"))
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
        << "a failed sync left " << entry.path();
}

TEST_F(SaveFaultTest, AFolderThatTurnsReadOnlyDuringSyncsIsAnErrorAndTheLastGoodSaveStays) {
  // A remount fails while a sync has a file open for writing; it is tried until it lands between
  // two syncs.
  ASSERT_EQ(
      RunWithTrouble("true", "sleep 0.1; until mount -o remount,ro \"$D\" 2>/dev/null; do :; done",
                     6000),
      0)
      << Slurp(dir / "output.txt");
  ExpectTheGoodFileKeptAndTheGameRanOn(6000, "Read-only file system");
}

}  // namespace

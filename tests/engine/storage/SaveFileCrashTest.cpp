// A writer that syncs in a loop is killed at random instants; the file must always read, and never
// hold less than what the writer had reported as synced.
#include <climits>
#include <random>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "engine/storage/SaveFile.h"

namespace {

using engine::SaveFile;
using engine::SaveFileError;

constexpr std::uint32_t kIterations = 2;
constexpr const char* kPassword = "crash test";
constexpr int kRounds = 300;
constexpr std::int32_t kBackupEvery =
    3;  // the game backs up after each sync; every few stresses both paths

// The child: does what the game does on every pause, reporting each value once Sync returned.
[[noreturn]] void RunWriter(const std::filesystem::path& path, int reportFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  try {
    SaveFile file(path, kPassword, kIterations);
    try {
      file.Load();
    } catch (const SaveFileError&) {
      if (!file.RestoreBackup()) ::_exit(3);
    }
    for (std::int32_t value = file.Get<std::int32_t>("Counter", 0) + 1; value < INT_MAX; ++value) {
      file.Set("Counter", value);
      file.Sync();
      if (value % kBackupEvery == 0) file.MakeBackup();
      if (::write(reportFd, &value, sizeof value) != sizeof value) ::_exit(4);
    }
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

// Reads one report; false at the end of the pipe. Reports are smaller than PIPE_BUF, so whole.
bool ReadReport(int fd, std::int32_t& last) {
  std::int32_t value;
  ssize_t n;
  do {
    n = ::read(fd, &value, sizeof value);
  } while (n < 0 && errno == EINTR);
  if (n != sizeof value) return false;
  last = value;
  return true;
}

TEST(SaveFileCrashTest, KilledWriterLeavesAWholeFileNeverOlderThanReported) {
  engine_test::TempFolder folder;
  const std::filesystem::path path = folder / "game.sav";
  std::mt19937 random(20240611);
  std::int32_t lastReported = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      RunWriter(path, fds[1]);
    }
    ::close(fds[1]);

    // Let a few syncs through, then kill at a random point of the next one.
    const int reportsFirst = static_cast<int>(random() % 4);
    for (int i = 0; i < reportsFirst && ReadReport(fds[0], lastReported); ++i) {
    }
    ::usleep(random() % 600);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the writer failed on its own, exit code " << WEXITSTATUS(status);
    while (ReadReport(fds[0], lastReported)) {
    }
    ::close(fds[0]);

    SaveFile file(path, kPassword, kIterations);
    try {
      file.Load();
    } catch (const SaveFileError& e) {
      ADD_FAILURE() << "torn save file: " << e.what();
      ASSERT_TRUE(file.RestoreBackup());
    }
    const std::int32_t value = file.Get<std::int32_t>("Counter", 0);
    // The only value allowed beyond the last report is the one whose report the kill cut off.
    ASSERT_GE(value, lastReported);
    ASSERT_LE(value, lastReported + 1);
    if (file.BackupExists()) {
      SaveFile backup(file.backupFile(), kPassword, kIterations);
      ASSERT_NO_THROW(backup.Load());
      ASSERT_LE(backup.Get<std::int32_t>("Counter", 0), value);
    }
    lastReported = value;  // seen on disk: the next writer continues from it and must not go below
  }
  EXPECT_GT(lastReported, kRounds / 2);  // the writers did get through syncs, not only startups
}

}  // namespace

/*
 * Exercises the record kept for one calendar day: a best score and the ghost of its run, written
 * by Save or Keep and read back by Load. The cases centre on one fixed day in the fixture's data
 * folder and judge the result by the returned record, the files on disk and the log. Bad files are
 * written as raw text, past the record's own writer, so that Load meets content which Save would
 * not produce.
 */
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "game/services/save/DailyRecord.h"
#include "support/GameFixture.h"

namespace game_test {
namespace {

using game::CalendarDate;
using game::DailyRecord;

constexpr CalendarDate kDay{2027, 1, 3};
// A valid start of file up to the best score, so that the ghost cases built on it can fail only in
// their ghost part. Its day has to stay equal to kDay.
const std::string kHead = "zandrel-day 1\nday 2027-01-03\nbest 9\n";

DailyRecord Best(std::int32_t best) {
  DailyRecord r;
  r.best = best;
  return r;
}

// A ghost of `steps` steps over two frames, at positions no decimal rounding would keep.
DailyRecord Ghost(std::int32_t best, int steps) {
  DailyRecord r{best, {"runner/run_0", "runner/jump_0"}, {}};
  // Step 0 faces left and step 1 right, as scaleX is -1 only where i divides by 50. Step 1 has x =
  // 1/7 - 2, about -1.857, and the frame index alternates 0, 1, both valid for the two frames
  // above.
  for (int i = 0; i < steps; ++i)
    r.ghost.push_back({i / 7.0f - 2, -3.4f + i / 13.0f, i % 50 ? 1.0f : -1.0f,
                       static_cast<std::uint32_t>(i % 2)});
  return r;
}

class DailyRecordTest : public GameTest {
 protected:
  void Write(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Load. Truncation matters because the cases rewrite one file with texts of different
    // lengths.
    std::ofstream(DailyRecord::FileOf(kDay), std::ios::binary | std::ios::trunc) << text;
  }
  int Warnings() const {
    int n = 0;
    for (const auto& e : log.entries()) n += e.level == engine::LogLevel::Warning;
    return n;
  }
};

TEST_F(DailyRecordTest, TheDaysBestIsKeptInItsOwnFileAndOnlyRaised) {
  EXPECT_EQ(DailyRecord::Load(kDay).best, 0) << "no file: no best yet";
  // Keep answers whether the score is a new best, not whether it reached the disk; the
  // failed-write case below depends on the difference.
  EXPECT_TRUE(DailyRecord::Keep(kDay, Best(21)));
  EXPECT_FALSE(DailyRecord::Keep(kDay, Best(15))) << "a lower score keeps the best";
  EXPECT_EQ(DailyRecord::Load(kDay).best, 21);
  EXPECT_EQ(DailyRecord::FileOf(kDay), data / "daily-2027-01-03.txt");
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "nothing in the save store";
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(DailyRecordTest, TheGhostComesBackStepForStep) {
  const DailyRecord kept = Ghost(12, 600);
  ASSERT_TRUE(DailyRecord::Keep(kDay, kept));
  const DailyRecord read = DailyRecord::Load(kDay);
  EXPECT_EQ(read.best, 12);
  EXPECT_EQ(read.frames, kept.frames);
  ASSERT_EQ(read.ghost.size(), kept.ghost.size());
  // Compared for exact equality, not nearness: a text form that rounds the floats would fail here.
  for (std::size_t i = 0; i < kept.ghost.size(); ++i) {
    EXPECT_EQ(read.ghost[i].x, kept.ghost[i].x) << i;
    EXPECT_EQ(read.ghost[i].y, kept.ghost[i].y) << i;
    EXPECT_EQ(read.ghost[i].scaleX, kept.ghost[i].scaleX) << i;
    EXPECT_EQ(read.ghost[i].frame, kept.ghost[i].frame) << i;
  }
  // Ten steps over the cap, passed to Save directly. The file must still stay within 2 MiB.
  DailyRecord longest = Ghost(13, DailyRecord::kMaxSteps + 10);
  DailyRecord::Save(kDay, longest);
  EXPECT_LE(std::filesystem::file_size(DailyRecord::FileOf(kDay)), 2u << 20);
  EXPECT_EQ(DailyRecord::Load(kDay).ghost.size(), DailyRecord::kMaxSteps) << "cut at its cap";
}

// A write that fails midway (the disk full) leaves the previous best and ghost whole.
TEST_F(DailyRecordTest, AFailedWriteKeepsThePreviousGhost) {
  ASSERT_TRUE(DailyRecord::Keep(kDay, Ghost(5, 100)));
  {
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write itself fail, so
    // this has to come before the limit is lowered.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit drops, so the old value can be set again without privileges.
    small.rlim_cur = 512;  // bytes: any file write past this fails as on a full disk
    setrlimit(RLIMIT_FSIZE, &small);
    // True because 9 beats 5, although 5000 steps cannot fit in 512 bytes and the write fails.
    EXPECT_TRUE(DailyRecord::Keep(kDay, Ghost(9, 5000)));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "could not be kept"));
  const DailyRecord read = DailyRecord::Load(kDay);
  EXPECT_EQ(read.best, 5);
  EXPECT_EQ(read.ghost.size(), 100u);
}

TEST_F(DailyRecordTest, OtherDaysFilesArePrunedWhenADayIsWritten) {
  DailyRecord::Save({2027, 1, 2}, Best(30));
  // Shares the "daily-" start with the record files, so pruning by that prefix alone would delete
  // it.
  std::ofstream(data / "daily-notes.md") << "not ours";
  DailyRecord::Save(kDay, Best(5));
  EXPECT_FALSE(std::filesystem::exists(DailyRecord::FileOf({2027, 1, 2})));
  EXPECT_TRUE(std::filesystem::exists(data / "daily-notes.md")) << "only the game's own files";
  EXPECT_EQ(DailyRecord::Load(kDay).best, 5);
}

// A bad file costs the day's best, never the run: one warning naming the file and why.
TEST_F(DailyRecordTest, ABadFileIsIgnoredWithOneWarning) {
  struct Case {
    const char* name;
    // A std::string and not a C string, since the garbage case holds zero bytes and gives its
    // length, 10, explicitly.
    std::string text;
    const char* why;
  } cases[] = {
      {"truncated", "zandrel-day 1\nday 2027-01-03\n", "cut short"},
      {"other version", "zandrel-day 2\nday 2027-01-03\nbest 9\n", "format version is 2"},
      {"other day", "zandrel-day 1\nday 2027-01-02\nbest 9\n", "holds the day 2027-01-02"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a record"},
      {"negative best", "zandrel-day 1\nday 2027-01-03\nbest -4\n", "best score"},
      {"best too large", "zandrel-day 1\nday 2027-01-03\nbest 99999999999\n", "best score"},
      {"too large", std::string(3 << 20, 'x'), "at most"},
      {"ghost frames cut short", kHead + "frames 3\nrunner/run_0\n", "frames are cut short"},
      {"ghost steps cut short", kHead + "frames 1\nrunner/run_0\nghost 2\n0 0 1 0\n",
       "steps are cut short"},
      {"ghost frame unknown", kHead + "frames 1\nrunner/run_0\nghost 1\n0 0 1 1\n", "step 1"},
      {"ghost step not numbers", kHead + "frames 1\nrunner/run_0\nghost 1\n0 nan 1 0\n", "step 1"},
      {"ghost too long", kHead + "frames 1\nrunner/run_0\nghost 99999\n", "steps are cut short"},
  };
  for (const Case& c : cases) {
    log.Clear();
    Write(c.text);
    EXPECT_EQ(DailyRecord::Load(kDay).best, 0) << c.name;
    // Stops the test on a wrong count, because the next lines read the first log entry.
    ASSERT_EQ(Warnings(), 1) << c.name;
    EXPECT_NE(log.entries()[0].text.find("daily-2027-01-03.txt"), std::string::npos) << c.name;
    EXPECT_NE(log.entries()[0].text.find(c.why), std::string::npos)
        << c.name << ": " << log.entries()[0].text;
  }
  log.Clear();
  std::filesystem::remove(DailyRecord::FileOf(kDay));
  std::filesystem::create_directory(DailyRecord::FileOf(kDay));  // a folder in the way
  EXPECT_EQ(DailyRecord::Load(kDay).best, 0);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(DailyRecord::Keep(kDay, Best(3))) << "a new best, even if it cannot be written";
  EXPECT_TRUE(std::filesystem::is_directory(DailyRecord::FileOf(kDay))) << "nothing removed";
}

}  // namespace
}  // namespace game_test

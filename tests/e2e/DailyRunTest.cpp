// The street of the day through the real executable: --daily's runs, their street and their best.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

class DailyRunTest : public ::testing::Test {
 protected:
  // A run of the day's street from a fresh data folder; its summary.
  nlohmann::json Run(const std::string& day, const std::string& script = "", int frames = 1100) {
    const auto dir = testing_support::TempDir("daily-run-" + std::to_string(runs_++));
    std::string args = "--headless --daily " + day + " --frames " + std::to_string(frames) +
                       " --summary '" + (dir / "s.json").string() + "'";
    if (!script.empty()) args += " --script '" + WriteScript(dir, script).string() + "'";
    const auto r = RunGame("", args, dir);
    EXPECT_EQ(r.code, 0) << r.output;
    return nlohmann::json::parse(Slurp(dir / "s.json"));
  }
  int runs_ = 0;
};

TEST_F(DailyRunTest, ADayIsOneStreetWhateverThePlayerDoes) {
  const auto still = Run("2027-01-03");
  EXPECT_EQ(still["scenes"], nlohmann::json::array({"Game"}));
  EXPECT_EQ(still["errors"], 0);
  EXPECT_EQ(Run("2027-01-03")["state_hash"], still["state_hash"]) << "the same day, no input";
  EXPECT_NE(Run("2027-01-04")["state_hash"], still["state_hash"]) << "another day";

  // Jumps and a shot change the run, never the street: the same groups at the same places.
  const auto busy = Run("2027-01-03",
                        "100 key down Space\n160 key up Space\n300 key press S\n400 key down "
                        "Space\n430 key up Space\n");
  EXPECT_NE(busy["state_hash"], still["state_hash"]);
  const auto& a = still["daily"]["street"];
  const auto& b = busy["daily"]["street"];
  // The still runner is caught within about 12 s: the street it saw holds half a dozen groups.
  ASSERT_GE(std::min(a.size(), b.size()), 6u) << a << "\n" << b;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(DailyRunTest, TheRunKeepsTheDaysBest) {
  const auto s = Run("2027-01-03", "", 3600);  // with no input the runner is caught in time
  ASSERT_TRUE(s.contains("runs")) << s;
  ASSERT_EQ(s["runs"].size(), 1u) << s;
  EXPECT_EQ(s["daily"]["day"], "2027-01-03");
  EXPECT_EQ(s["daily"]["best"], s["runs"][0]["score"]);
}

TEST_F(DailyRunTest, TheDayPicksSeedAndSceneItself) {
  const auto dir = testing_support::TempDir("daily-flags");
  for (const char* flags : {"--daily 2027-01-03 --seed 4", "--daily 2027-01-03 --scene Game",
                            "--daily 2027-02-29", "--daily 3-1-2027"}) {
    const auto r = RunGame("", std::string("--headless --frames 1 ") + flags, dir);
    EXPECT_EQ(r.code, 2) << flags << ": " << r.output;
  }
}

}  // namespace

namespace {

// The ghost of a scripted run of the day, played again with no input at several display rates:
// step for step where the recorded runner was.
TEST(DailyGhostRun, TheGhostRetracesTheBestRunAtEveryDisplayRate) {
  const auto dir = testing_support::TempDir("daily-ghost");
  const auto script = WriteScript(
      dir, "150 key down Space\n190 key up Space\n420 key down Space\n440 key up Space\n");
  const auto first =
      RunGame("",
              "--headless --daily 2027-01-03 --frames 3600 --script '" + script.string() +
                  "' --summary '" + (dir / "s1.json").string() + "'",
              dir);
  ASSERT_EQ(first.code, 0) << first.output;
  const auto recorded = nlohmann::json::parse(Slurp(dir / "s1.json"));
  ASSERT_TRUE(recorded.contains("runs")) << "the scripted run must end to leave a ghost";
  const auto& path = recorded["daily"]["ghost_recorded"];
  ASSERT_GE(path.size(), 20u);
  EXPECT_TRUE(recorded["daily"]["ghost_shown"].empty()) << "no ghost before the first best";

  for (const char* hz : {"30", "60", "144"}) {
    const auto again = testing_support::TempDir(std::string("daily-ghost-") + hz);
    std::filesystem::copy(dir / "data", again / "data", std::filesystem::copy_options::recursive);
    const auto r = RunGame("",
                           std::string("--headless --daily 2027-01-03 --frames 3600 "
                                       "--display-hz ") +
                               hz + " --summary '" + (again / "s.json").string() + "'",
                           again);
    ASSERT_EQ(r.code, 0) << r.output;
    const auto summary = nlohmann::json::parse(Slurp(again / "s.json"));
    const auto& shown = summary["daily"]["ghost_shown"];
    ASSERT_GE(shown.size(), 10u) << hz << " Hz";
    for (std::size_t i = 0; i < std::min(shown.size(), path.size()); ++i)
      ASSERT_EQ(shown[i], path[i]) << hz << " Hz, reported step " << i;
  }
}

}  // namespace

namespace {

// A recording of the day's street replays on that street, whatever the date of the replay.
TEST(DailyReplay, ARecordedDailyRunReplaysTheSameRun) {
  const auto dir = testing_support::TempDir("daily-replay");
  const auto script = WriteScript(dir, "100 key down Space\n160 key up Space\n300 key press S\n");
  const auto rec = dir / "rec.txt";
  const auto first = RunGame("",
                             "--headless --daily 2024-02-29 --frames 900 --script '" +
                                 script.string() + "' --record '" + rec.string() + "' --summary '" +
                                 (dir / "s1.json").string() + "'",
                             dir);
  ASSERT_EQ(first.code, 0) << first.output;
  const std::string header = Slurp(rec);
  EXPECT_NE(header.find("#set daily 2024-02-29\n"), std::string::npos) << header;
  EXPECT_NE(header.find("#set today "), std::string::npos) << header;
  std::filesystem::remove_all(dir / "data");
  const auto again = RunGame(
      "",
      "--headless --replay '" + rec.string() + "' --summary '" + (dir / "s2.json").string() + "'",
      dir);
  ASSERT_EQ(again.code, 0) << again.output;
  const auto a = nlohmann::json::parse(Slurp(dir / "s1.json"));
  const auto b = nlohmann::json::parse(Slurp(dir / "s2.json"));
  EXPECT_EQ(a["state_hash"], b["state_hash"]);
  EXPECT_EQ(b["daily"]["day"], "2024-02-29");
}

}  // namespace

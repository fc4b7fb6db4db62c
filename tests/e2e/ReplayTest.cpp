// Recordings and display rates, through the real executable: a recorded run replays to the same
// world, and the display's rate only decides how often it is drawn, never what is simulated.
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

constexpr int kRates[] = {30, 60, 120, 144};

// A player who jumps, holds a jump, attacks, and loses focus for a moment, among moving enemies.
constexpr const char* kPlay =
    "10 key press Space\n40 key down Space\n60 key up Space\n90 key press S\n100 app pause\n"
    "110 app resume\n130 key press Space\n";

// The keys a replay must give back as recorded (those the summary has).
void ExpectSameRun(const nlohmann::json& run, const nlohmann::json& recorded,
                   const std::string& what) {
  for (const char* key : {"state_hash", "frames", "game_seconds", "scenes", "runs", "best_score"})
    if (recorded.contains(key)) {
      EXPECT_EQ(run[key], recorded[key]) << key << ", " << what;
    }
}

class ReplayTest : public testing::Test {
 protected:
  // Runs zandrel headless with `args` and returns its summary; `preferences` (lines of the
  // preferences file) are the player's.
  nlohmann::json Run(const std::string& args, const std::string& preferences = "") {
    // Saves are not recorded: every run starts from none, as the recorded one did.
    std::filesystem::remove_all(dir_ / "data");
    if (!preferences.empty()) {
      std::filesystem::create_directories(dir_ / "data");
      std::ofstream(dir_ / "data" / "preferences.txt") << preferences;
    }
    const auto summary = dir_ / "summary.json";
    const auto r =
        RunGame("", "--headless " + args + " --summary '" + summary.string() + "'", dir_);
    EXPECT_EQ(r.code, 0) << args << "\n" << r.output;
    return nlohmann::json::parse(Slurp(summary));
  }
  std::string File(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }

  const std::filesystem::path dir_ = testing_support::TempDir("replay");
  const std::string script_ = WriteScript(dir_, kPlay).string();
  // A small screen: every display frame is drawn.
  const std::string game_ = "--scene EnemyDemo --seed 3 --window-size 320x180 --frames 240";
};

TEST_F(ReplayTest, EveryDisplayRatePlaysTheSameGame) {
  const nlohmann::json at60 = Run(game_ + " --script '" + script_ + "' --display-hz 60");
  EXPECT_EQ(at60["frames"], 240);
  for (const int hz : kRates) {
    const nlohmann::json s =
        Run(game_ + " --script '" + script_ + "' --display-hz " + std::to_string(hz));
    ExpectSameRun(s, at60, std::to_string(hz) + " Hz");
    // 4 s of game shown at the display's rate, each display frame drawn once: a slow display
    // skips steps, a fast one shows some twice.
    EXPECT_NEAR(s["display_frames"].get<double>(), 4.0 * hz, 1.0) << hz << " Hz";
    EXPECT_NEAR(s["drawn_frames"].get<double>(), 4.0 * std::min(hz, 60), 1.0) << hz << " Hz";
  }
}

TEST_F(ReplayTest, ARecordingReplaysToTheSameRunAtAnyDisplayRate) {
  const nlohmann::json recorded =
      Run(game_ + " --script '" + script_ + "' --display-hz 60 --record " + File("rec.txt"));
  const std::string recording = Slurp(dir_ / "rec.txt");
  EXPECT_NE(recording.find("#set seed 3\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("100 app pause\n"), std::string::npos) << recording;
  for (const int hz : kRates) {
    const std::string rate = std::to_string(hz);
    const nlohmann::json s = Run("--replay " + File("rec.txt") + " --display-hz " + rate +
                                 " --record " + File("again.txt"));
    ExpectSameRun(s, recorded, "replayed at " + rate + " Hz");
    EXPECT_EQ(s["exit_reason"], "frames");
    EXPECT_EQ(Slurp(dir_ / "again.txt"), recording) << "re-recorded at " << rate << " Hz";
  }
  // A replay without a display rate steps as fast as it can, to the same end.
  ExpectSameRun(Run("--replay " + File("rec.txt")), recorded, "headless");
}

// The game itself, played until the runner is caught: the replay has the same world and runs.
TEST_F(ReplayTest, AGameReplaysToTheSameHashAndRuns) {
  const std::string play = WriteScript(dir_, "10 key press Space\n").string();
  const std::string run =
      " --window-size 320x180 --frames 1500 --script '" + play + "' --scene Game --seed ";
  const nlohmann::json recorded = Run(run + "3 --display-hz 60 --record " + File("rec.txt"));
  ASSERT_TRUE(recorded.contains("runs")) << recorded.dump(2);
  EXPECT_FALSE(recorded["runs"].empty());
  ExpectSameRun(Run("--replay " + File("rec.txt") + " --display-hz 144"), recorded, "replayed");
  // The seed counts in this scene, so the replay above took the header's.
  const nlohmann::json otherSeed = Run(run + "4");
  EXPECT_NE(otherSeed["state_hash"], recorded["state_hash"]);
}

// A replay plays with the assists of its recording, whatever the player's preferences hold.
TEST_F(ReplayTest, ARecordingKeepsItsAssists) {
  const std::string play = WriteScript(dir_, "10 key press Space\n").string();
  const std::string run = " --window-size 320x180 --frames 1500 --script '" + play +
                          "' --scene Game --seed 3 --record " + File("rec.txt");
  const std::string assisted = "int assists.slow_speed 1\nint assists.fewer_flashes 1\n";
  const nlohmann::json normal = Run(run);
  EXPECT_NE(Slurp(dir_ / "rec.txt").find("#set assists none\n"), std::string::npos);
  ExpectSameRun(Run("--replay " + File("rec.txt"), assisted), normal, "a normal run");

  const nlohmann::json slow = Run(run, assisted);
  EXPECT_NE(Slurp(dir_ / "rec.txt").find("#set assists slow-speed,fewer-flashes\n"),
            std::string::npos);
  EXPECT_NE(slow["state_hash"], normal["state_hash"]) << "80 % is another game";
  ASSERT_FALSE(slow["runs"].empty()) << slow.dump(2);
  EXPECT_EQ(slow["runs"][0]["assists"], nlohmann::json({"slow-speed", "fewer-flashes"}));
  EXPECT_FALSE(normal["runs"][0].contains("assists"));
  ExpectSameRun(Run("--replay " + File("rec.txt") + " --display-hz 48"), slow, "assisted");
  // The replay left the player's choice alone: none was written.
  EXPECT_EQ(Slurp(dir_ / "data" / "preferences.txt").find("assists"), std::string::npos);
}

TEST_F(ReplayTest, FlagsMayRepeatTheHeaderOrEndItEarlier) {
  Run(game_ + " --script '" + script_ + "' --record " + File("rec.txt"));
  const nlohmann::json same =
      Run("--replay " + File("rec.txt") + " --seed 3 --scene EnemyDemo --window-size 320x180");
  EXPECT_EQ(same["frames"], 240);
  EXPECT_EQ(Run("--replay " + File("rec.txt") + " --frames 100")["frames"], 100);
  EXPECT_EQ(Run("--replay " + File("rec.txt") + " --seconds 1")["frames"], 60);
}

// The header stands for flags and takes only what they take; anything else stops the run.
TEST_F(ReplayTest, BadHeadersAndDisagreeingFlagsAreRefused) {
  struct Case {
    std::string header;  // lines before the input
    std::string flags;
    std::string message;
  } cases[] = {
      {"#set seed 3\n#set frames 9\n", "--seed 4",
       "rec.txt:1: recorded with seed 3, but --seed 4 was given"},
      {"#set scene CoreDemo\n#set frames 9\n", "--scene UiDemo",
       "rec.txt:1: recorded with scene CoreDemo, but --scene UiDemo was given"},
      {"#set window-size 320x180\n#set frames 9\n", "--window-size 640x360",
       "rec.txt:1: recorded with window-size 320x180, but --window-size 640x360"},
      {"#set frames 9  # a comment\n#set seed 3\n", "--seed 4",
       "rec.txt:2: recorded with seed 3, but --seed 4 was given"},
      {"#set frames 9\n", "--script '" + script_ + "'", "--script excludes --replay"},
      {"#set frames 9\n#set seed -1\n", "", "rec.txt:2: seed '-1' is not a whole number from 0"},
      {"#set window-size 0x5\n#set frames 9\n", "", "rec.txt:1: '0x5': width and height"},
      {"#set fixed-step 0.02\n#set frames 9\n", "",
       "rec.txt:1: recorded at a fixed step of 0.02 s"},
      {"#set frames 0\n", "", "rec.txt:1: frames '0' is not a whole number from 1"},
      {"#set log /tmp/x\n#set frames 9\n", "",
       "rec.txt:1: unknown setting 'log' (seed, scene, window-size, fixed-step, today, daily, "
       "assists, frames)"},
      {"#set assists slow-speed,loud\n#set frames 9\n", "",
       "rec.txt:1: assists 'slow-speed,loud' is not 'none' or a comma-separated list"},
      {"#set seed\n", "", "rec.txt:1: usage: #set <setting> <value>"},
      {"#set frames 9\n#set frames 9\n", "", "rec.txt:2: frames is set twice"},
      {"#set seed 3\n", "", "rec.txt: the recording has no '#set frames' line"},
      {"#set frames 999999999999999999\n", "",
       "rec.txt:1: frames '999999999999999999' is not a whole number from 1 to 1000000000000"},
      // Meant as settings, so never passed over as comments.
      {"#setseed 3\n#set scene CoreDemo\n#set frames 9\n", "",
       "rec.txt:1: '#setseed 3' is not a setting line: write #set <setting> <value>"},
      {"#set frames 9\n  #SET seed 3\n", "", "rec.txt:2: '#SET seed 3' is not a setting line"},
      // A replay with defaults for what the recording does not say would play another game.
      {"#set frames 9\n", "",
       "rec.txt: not a recording: no '#set' line gives its seed and scene (--record writes them)"},
      {"#set seed 3\n#set frames 9\n", "",
       "rec.txt: not a recording: no '#set' line gives its scene"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ / "rec.txt") << c.header << "5 key down S\n";
    const auto r = RunGame("", "--headless --replay " + File("rec.txt") + " " + c.flags, dir_);
    EXPECT_EQ(r.code, 2) << c.header << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.header << "\n" << r.output;
  }
}

TEST_F(ReplayTest, ADisplayRateIsForHeadlessRunsInRange) {
  for (const std::string flags :
       {"--frames 1 --display-hz 60", "--headless --frames 1 --display-hz 0",
        "--headless --frames 1 --display-hz 1001", "--headless --frames 1 --display-hz fast"}) {
    const auto r = RunGame("", flags, dir_);
    EXPECT_EQ(r.code, 2) << flags << "\n" << r.output;
    EXPECT_NE(r.output.find("--display-hz"), std::string::npos) << flags << "\n" << r.output;
  }
}

}  // namespace

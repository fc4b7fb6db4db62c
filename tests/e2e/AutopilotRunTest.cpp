// The autopilot through the whole flow, as a player would go: from the splash to the menu, a run,
// a retry, a second run, back to the menu, and out through the quit window.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

// The game runs as a separate process, so the test judges it by what it leaves behind: the exit
// code, the JSON summary and the log. The 120 s are only an upper bound, since the exit reason
// must show that the bot left by itself.
TEST(AutopilotRun, TwoNoviceRunsWithARetryThenBackToTheMenuAndQuit) {
  const auto dir = testing_support::TempDir("autopilot-run");
  const auto summaryFile = dir / "summary.json";
  const auto logFile = dir / "run.log";
  const auto r = RunGame("",
                         "--headless --seed 3 --seconds 120 --autopilot novice --autopilot-runs 2 "
                         "--summary '" +
                             summaryFile.string() + "' --log '" + logFile.string() + "'",
                         dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(summaryFile));
  EXPECT_EQ(summary["exit_reason"], "quit") << "the quit window's yes, before the time limit";
  EXPECT_EQ(summary["autopilot"], true);
  // Two "Game" entries in a row are the retry: the second run starts without a pass through the
  // menu.
  EXPECT_EQ(summary["scenes"],
            nlohmann::json::parse(R"(["Splash", "MainMenu", "Game", "Game", "MainMenu"])"));
  const auto& runs = summary["runs"];
  // This must stop the test rather than just note a failure: runs[0] and runs[1] are read below,
  // and indexing a const JSON array past its end is undefined.
  ASSERT_EQ(runs.size(), 2u) << summary.dump(2);
  int best = 0;
  for (const auto& run : runs) {
    EXPECT_GT(run["score"], 0) << run;
    EXPECT_TRUE(run["cause"] == "bouncer" || run["cause"] == "truck" ||
                run["cause"] == "helicopter")
        << run;
    best = std::max(best, run["score"].get<int>());
  }
  EXPECT_EQ(runs[0]["new_highscore"], true) << "the first run on a fresh save";
  // Strictly greater, so a tie is no new highscore: scores of 12 and 12 expect false, 12 and 15
  // expect true.
  EXPECT_EQ(runs[1]["new_highscore"], runs[1]["score"] > runs[0]["score"]);
  EXPECT_EQ(summary["best_score"], best);
  EXPECT_EQ(summary["errors"], 0) << r.output;
  // A plain, case-sensitive search of the whole log, so any line with "error" inside a longer word
  // or path fails it too.
  EXPECT_EQ(Slurp(logFile).find("error"), std::string::npos) << Slurp(logFile);
}

TEST(AutopilotRun, WithNeitherAPlayerNorItsControlsOnScreenItSaysWhatItLooksFor) {
  const auto dir = testing_support::TempDir("autopilot-lost");
  const auto logFile = dir / "run.log";
  // 11 s leaves one second beyond the 10 s that the warning speaks of.
  const auto r = RunGame(
      "", "--headless --scene CoreDemo --seconds 11 --autopilot --log '" + logFile.string() + "'",
      dir);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(Slurp(logFile).find("warning Autopilot: for 10 s neither a player nor any of its "
                                "controls ('MainMenu/Canvas/Menu/Play'"),
            std::string::npos)
      << Slurp(logFile);
}

// A control path that matches nothing is said once, when the bot looks for that control: never
// at every click, and never left to a silent stall.
TEST(AutopilotRun, AControlItCannotFindIsNamedOnceWhenItLooksForIt) {
  const auto dir = testing_support::TempDir("autopilot-controls");
  // 3004 characters, so a log line quoting it whole would break the 600-character limit checked
  // below.
  const std::string longPath = "Hud/" + std::string(3000, 'x');
  struct Case {
    nlohmann::json controls;
    // With 2 runs the first game over calls for a retry; with 1 it calls for the exit.
    int runs;  // 0: no limit
    std::string warning;
  } cases[] = {
      {{{"retry", "Nope/Retry"}}, 2, "the game-over window is shown without its control 'retry'"},
      {{{"exit", "Nope/Exit"}}, 1, "the game-over window is shown without its control 'exit'"},
      {{{"quitYes", "Nope/Yes"}},
       1,
       "the quit window has been asked for without its control 'quitYes'"},
      {{{"cooldown", longPath}}, 0, "the player has been playing without its control 'cooldown'"},
      {{{"retry", "Nope/Retry"}, {"exit", "Nope/Exit"}},
       1,
       "the player has not moved and neither of the game-over window's controls ('Nope/Retry', "
       "'Nope/Exit') is on screen"},
  };
  // The cases share one folder, so each overwrites the controls file and the saved data carries
  // over. The counts below need a log that starts afresh with every run.
  for (const Case& c : cases) {
    const auto controls = dir / "controls.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts and reads it.
    std::ofstream(controls) << c.controls.dump();
    const auto logFile = dir / "run.log";
    const auto r = RunGame("",
                           "--headless --seed 4 --seconds 80 --autopilot novice " +
                               (c.runs ? "--autopilot-runs " + std::to_string(c.runs) + " " : "") +
                               "--autopilot-controls '" + controls.string() + "' --log '" +
                               logFile.string() + "'",
                           dir);
    ASSERT_EQ(r.code, 0) << c.controls << "\n" << r.output;
    const std::string log = Slurp(logFile);
    // `said` counts lines with the expected warning, `bot` all lines from the autopilot. Both must
    // be 1: a second, different warning would leave `said` at 1 but raise `bot` to 2.
    int said = 0, bot = 0, aimed = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      said += line.find(c.warning) != std::string::npos;
      bot += line.find("Autopilot:") != std::string::npos;
      aimed += line.find("Pointer aimed at") != std::string::npos;
      EXPECT_LT(line.size(), 600u) << c.controls.dump().substr(0, 40) << ": a path is shortened";
    }
    EXPECT_EQ(said, 1) << c.warning << "\n" << log;
    EXPECT_EQ(bot, 1) << c.warning << "\n" << log;
    EXPECT_EQ(aimed, 0) << c.warning << "\n" << log;
  }
}

}  // namespace

// A new best score reaches the save file whatever way the player leaves: the quit window in the
// main menu or in the game, a signal (Ctrl+C, a shutdown, a closed terminal), a closed window, or a
// focus loss after which the process is killed outright. Each time the next start reads it, and
// the summary's best score is the one on disk.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

// The demo's run ends 5 s in with a best score of 2; from 8.5 s the game-over window's exit leads
// to the main menu. The screenshot at 10.5 s is the sign (in the log) that the game got there.
constexpr const char* kBestScoreThenMenu = R"(5s      pointer click "DemoControls/EndRun"
8.5s    pointer click "GameOverPopup/Window/Panel/Exit"
)";
constexpr const char* kMarker = "10.5s   screenshot ";

struct WayOut {
  const char* name;
  std::string script;  // after the run's end
  const char* scene;   // where the way out is taken: "MainMenu" or the demo's game
  // Shell lines run while the game runs ($GAME its process, $LOG its log), after the marker.
  std::string meanwhile;
  int exitCode;
  const char* reason;  // the summary's exit_reason; none when the process is killed
};

// The best score the next start reads from the save file.
int BestScoreAtTheNextStart(const std::filesystem::path& dir) {
  const auto summaryFile = dir / "next.json";
  const auto r = RunGame(
      "", "--headless --scene WindowsDemo --frames 30 --summary '" + summaryFile.string() + "'",
      dir);
  EXPECT_EQ(r.code, 0) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(summaryFile));
  return summary.value("best_score", -1);
}

TEST(SaveWaysOut, EveryWayOutKeepsTheNewBestScore) {
  const std::string signal =
      "timeout 60 sh -c \"until grep -qs 'Screenshot saved' '$LOG'; do sleep 0.05; done\"; kill -";
  const WayOut cases[] = {
      {"QuitWindowInTheMenu",
       "12s key press Escape\n13s pointer click \"QuitGamePopup/Window/Panel/Yes\"\n", "MainMenu",
       "", 0, "quit"},
      {"QuitWindowInTheGame",
       "5.5s key press Escape\n6.5s pointer click \"QuitGamePopup/Window/Panel/Yes\"\n",
       "WindowsDemo", "", 0, "quit"},
      {"Sigint", "", "MainMenu", signal + "INT $GAME", 0, "signal"},
      {"Sigterm", "", "MainMenu", signal + "TERM $GAME", 0, "signal"},
      {"SighupOfAClosedTerminal", "", "MainMenu", signal + "HUP $GAME", 0, "signal"},
      // Sent to the background, then killed by the system without any quit.
      {"FocusLossThenKilled", "10s app pause\n", "MainMenu", signal + "KILL $GAME", 128 + SIGKILL,
       nullptr},
  };
  for (const WayOut& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = testing_support::TempDir(std::string("ways-out-") + c.name);
    const auto script = WriteScript(dir, std::string(kBestScoreThenMenu) + c.script + kMarker +
                                             (dir / "menu.png").string() + "\n");
    const auto summaryFile = dir / "summary.json";
    const auto log = dir / "run.log";
    // Far more game time than the way out needs: only the way out ends the run.
    const std::string game = GameCommand() + " --headless --data-dir '" + (dir / "data").string() +
                             "' --scene WindowsDemo --seconds 100000 --script '" + script.string() +
                             "' --summary '" + summaryFile.string() + "' --log \"$LOG\"";
    // $GAME is the game's own process, so that a signal or a kill reaches the game itself and
    // leaves nothing running; a way out that never ends it fails the test after 120 s instead of
    // hanging it (the watch ends with the game).
    std::ofstream(dir / "way-out.sh")
        << "LOG='" << log.string() << "'; " << game << " > '" << (dir / "output.txt").string()
        << "' 2>&1 & GAME=$!; (i=0; while kill -0 $GAME; do [ $i -lt 1200 ] || kill -KILL $GAME; "
        << "i=$((i + 1)); sleep 0.1; done) > /dev/null 2>&1 & "
        << (c.meanwhile.empty() ? "true" : c.meanwhile) << "; wait $GAME; echo $? > '"
        << (dir / "exit").string() << "'; wait\n";
    std::system(("sh '" + (dir / "way-out.sh").string() + "' 2> /dev/null").c_str());
    ASSERT_EQ(Slurp(dir / "exit"), std::to_string(c.exitCode) + "\n") << Slurp(dir / "output.txt");
    if (c.reason) {
      const auto summary = nlohmann::json::parse(Slurp(summaryFile));
      EXPECT_EQ(summary["exit_reason"], c.reason);
      EXPECT_EQ(summary["scenes"].back(), c.scene);
      EXPECT_EQ(summary["best_score"], 2) << "the summary's best score is the one on disk";
      EXPECT_EQ(summary["errors"], 0) << Slurp(log);
    }
    EXPECT_EQ(BestScoreAtTheNextStart(dir), 2) << Slurp(log);
  }
}

bool Installed(const char* command) {
  return std::system(("command -v " + std::string(command) + " > /dev/null 2>&1").c_str()) == 0;
}

// In a real window (Xvfb with a window manager): once in the main menu, the player closes the
// window (Alt+F4).
TEST(SaveWaysOut, ClosingTheWindowInTheMenuKeepsTheNewBestScore) {
  for (const char* tool : {"xvfb-run", "xdotool", "openbox"})
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
  const auto dir = testing_support::TempDir("ways-out-window");
  const auto script = WriteScript(
      dir, std::string(kBestScoreThenMenu) + kMarker + (dir / "menu.png").string() + "\n");
  const auto log = dir / "run.log";
  std::ofstream(dir / "close.sh")
      // A close that never arrives fails the test after 90 s instead of hanging it.
      << "openbox > /dev/null 2>&1 & WM=$!; sleep 1; timeout 90 " << GameCommand()
      << " --data-dir '" << (dir / "data").string() << "' --scene WindowsDemo --script '"
      << script.string() << "' --summary '" << (dir / "summary.json").string() << "' --log '"
      << log.string() << "' > '" << (dir / "output.txt").string() << "' 2>&1 & GAME=$!; "
      << "timeout 60 sh -c \"until grep -qs 'Screenshot saved' '" << log.string()
      << "'; do sleep 0.1; done\"; "
      << "WIN=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zandrel$' | head -n 1); "
      << "xdotool windowactivate --sync \"$WIN\" 2> /dev/null || xdotool windowfocus --sync "
         "\"$WIN\"; "
      // A loaded machine may drop the first press before the window has the focus: press again.
      << "for i in 1 2 3 4 5; do xdotool key --window \"$WIN\" alt+F4; sleep 2; "
      << "kill -0 $GAME 2> /dev/null || break; done; wait $GAME; echo $? > '"
      << (dir / "exit").string() << "'; kill $WM\n";
  std::system(("env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
               "1280x720x24' sh '" +
               (dir / "close.sh").string() + "' > /dev/null 2>&1")
                  .c_str());
  ASSERT_EQ(Slurp(dir / "exit"), "0\n") << Slurp(dir / "output.txt");
  const auto summary = nlohmann::json::parse(Slurp(dir / "summary.json"));
  EXPECT_EQ(summary["exit_reason"], "window");
  EXPECT_EQ(summary["scenes"].back(), "MainMenu");
  EXPECT_EQ(summary["best_score"], 2);
  EXPECT_EQ(BestScoreAtTheNextStart(dir), 2) << Slurp(log);
}

}  // namespace

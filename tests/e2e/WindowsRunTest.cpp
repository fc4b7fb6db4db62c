// The windows as a player meets them in the real executable: a run ends, the game-over window
// shows the new best score, sharing writes a picture with the best-score label, and the best score
// is still there at the next start. And the way in: the splash leads to the main menu.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using namespace testing_support;

bool Has(const nlohmann::json& list, const std::string& text) {
  for (const auto& e : list)
    if (e == text) return true;
  return false;
}

TEST(WindowsRun, ARunEndsIsSharedAndItsBestScoreIsKept) {
  const auto dir = testing_support::TempDir("windows-run");
  // Play starts 2 s in; the run ends 3 s later; the window shows 3 s after that.
  const auto script = WriteScript(dir, R"(5s      pointer click "DemoControls/EndRun"
8.5s    pointer click "GameOverPopup/Window/Panel/Share"
9s      pointer click "GameOverPopup/Window/Panel/Retry"
11s     quit
)");
  const auto summaryFile = dir / "summary.json";
  const auto logFile = dir / "run.log";
  auto r = RunGame("",
                   "--headless --scene WindowsDemo --script '" + script.string() + "' --summary '" +
                       summaryFile.string() + "' --log '" + logFile.string() + "'",
                   dir);
  ASSERT_EQ(r.code, 0) << r.output;
  auto summary = nlohmann::json::parse(Slurp(summaryFile));
  EXPECT_EQ(summary["errors"], 0) << r.output;
  EXPECT_EQ(summary["runs"],
            nlohmann::json::parse(
                R"([{"score": 2, "new_highscore": true, "cause": null, "first_hit": null,
                                   "seen_before_hit": null}])"));
  EXPECT_EQ(summary["best_score"], 2);
  EXPECT_TRUE(Has(summary["ui_texts"], "¡NUEVO HIGHSCORE!"));
  EXPECT_TRUE(Has(summary["ui_texts"], "2 MTS"));
  EXPECT_TRUE(Has(summary["ui_texts"], "¡NUEVO HIGHSCORE! 2 MTS")) << "the label of the picture";
  EXPECT_EQ(summary["screenshots"].size(), 1u) << "the shared picture";
  const std::string log = Slurp(logFile);
  const auto finished = log.find("info Finished sharing\n");
  ASSERT_NE(finished, std::string::npos) << log;
  EXPECT_EQ(log.find("info Share Result = shared\n"), finished + 22);

  r = RunGame("",
              "--headless --scene WindowsDemo --frames 30 --summary '" + summaryFile.string() + "'",
              dir);
  ASSERT_EQ(r.code, 0) << r.output;
  summary = nlohmann::json::parse(Slurp(summaryFile));
  EXPECT_EQ(summary["best_score"], 2) << "kept in the save file";
}

TEST(WindowsRun, TheSplashLeadsToTheMainMenuAndTheBackKeyAsksToQuit) {
  const auto dir = testing_support::TempDir("front-end-run");
  const auto script = WriteScript(dir, R"(7s      key press Escape
8s      pointer click "QuitGamePopup/Window/Panel/Yes"
)");
  const auto summaryFile = dir / "summary.json";
  const auto r = RunGame("",
                         "--headless --seconds 20 --script '" + script.string() + "' --summary '" +
                             summaryFile.string() + "'",
                         dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(summaryFile));
  EXPECT_EQ(summary["scenes"], nlohmann::json::parse(R"(["Splash", "MainMenu"])"));
  EXPECT_EQ(summary["exit_reason"], "quit") << "the quit window's yes";
  EXPECT_EQ(summary["errors"], 0) << r.output;
  EXPECT_TRUE(Has(summary["ui_texts"], "TAVRA STUDIO"));
  EXPECT_TRUE(Has(summary["ui_texts"], "BRISKO GAMES"));
  EXPECT_TRUE(Has(summary["ui_texts"], "¿SALIR?"));
  EXPECT_FALSE(summary.contains("best_score")) << "no game manager in the menus";
}

TEST(WindowsRun, TheStartControlLeadsToTheGameAndExitBackToTheMenu) {
  const auto dir = testing_support::TempDir("whole-flow-run");
  // The seeded run's player falls to the street's enemies about 18 s into the game.
  const auto script = WriteScript(dir, R"(6s      pointer click "MainMenu/Canvas/Menu/Play"
32s     pointer click "GameOverPopup/Window/Panel/Exit"
)");
  const auto summaryFile = dir / "summary.json";
  const auto r = RunGame("",
                         "--headless --seconds 35 --script '" + script.string() + "' --summary '" +
                             summaryFile.string() + "'",
                         dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto summary = nlohmann::json::parse(Slurp(summaryFile));
  EXPECT_EQ(summary["scenes"],
            nlohmann::json::parse(R"(["Splash", "MainMenu", "Game", "MainMenu"])"));
  EXPECT_EQ(summary["runs"].size(), 1u);
  EXPECT_EQ(summary["errors"], 0) << r.output;
  EXPECT_EQ(summary["warnings"], 0) << r.output;
}

}  // namespace

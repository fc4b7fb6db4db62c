#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "engine/render/Display.h"

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli("Zandrel: an endless street runner.", "zandrel");
  cli.add_flag("--headless", o.headless,
               "No window: software drawing, audio on SDL's dummy driver");
  cli.add_flag("--draw-every-frame", o.drawEveryFrame,
               "Headless: draw every frame, not only those a screenshot waits for");
  cli.add_option("--scene", o.scene, "Start scene (default: the first of the build list)");
  cli.add_option("--seed", o.seed, "Seed of the game's random source")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--frames", o.frames, "Quit after N fixed steps")->check(CLI::PositiveNumber);
  cli.add_option("--seconds", o.seconds, "Quit after S seconds of simulated time")
      ->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", o.dataDir,
                 "Folder of saves and preferences (default: XDG data home /zandrel)");
  cli.add_option("--log", o.logFile, "Also write every log line to FILE");
  cli.add_option("--summary", o.summaryFile, "Write a JSON summary of the run to FILE at exit");
  cli.add_option("--script", o.scriptFile, "Timed input actions to play (see README)")
      ->check(CLI::ExistingFile);
  cli.add_option("--record", o.recordFile,
                 "Write every input event as a script to FILE (replay it with --script)");
  cli.add_option("--assets", o.assetsDir, "Asset folder (default: the source tree's assets/)")
      ->check(CLI::ExistingDirectory);
  std::string skill;
  CLI::Option* autopilot =
      cli.add_option("--autopilot", skill,
                     "A bot plays through the input stream: novice (jumps at random) or skilled "
                     "(default)")
          ->expected(0, 1)
          ->check([](const std::string& text) {
            try {
              ParseAutopilotSkill(text);
              return std::string();
            } catch (const std::invalid_argument& e) {
              return std::string(e.what());
            }
          });
  cli.add_option("--autopilot-runs", o.autopilotRuns,
                 "The bot goes back to the menu and quits after N game overs")
      ->check(CLI::PositiveNumber)
      ->needs(autopilot);
  cli.add_option("--autopilot-controls", o.autopilotControls,
                 "JSON file of the interface paths the bot clicks and reads (see README)")
      ->check(CLI::ExistingFile)
      ->needs(autopilot);
  std::string windowSize;
  cli.add_option("--window-size", windowSize,
                 "Window size WxH (headless: the framebuffer in pixels; default 1280x720)")
      ->check([](const std::string& text) {
        try {
          engine::ParseScreenSize(text);
          return std::string();
        } catch (const std::invalid_argument& e) {
          return std::string(e.what());
        }
      });
  cli.add_flag("--list-types", o.listTypes,
               "Print every type scenes may name, with its fields (name, type, default), and exit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  if (autopilot->count() > 0) o.autopilot = ParseAutopilotSkill(skill);
  if (!windowSize.empty()) {
    const engine::ScreenSize size = engine::ParseScreenSize(windowSize);
    o.windowWidth = size.width;
    o.windowHeight = size.height;
  }
  return std::nullopt;
}

}  // namespace app

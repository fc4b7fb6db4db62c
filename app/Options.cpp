/*
 * Turns argv into Options in three stages. CLI11 first checks each value and fills the fields,
 * then the settings that depend on several flags (the day, the window size, a replay's header) are
 * worked out, and last a missing display or limit is dealt with. The order counts: the last stage
 * looks at the scene, the files and the limits as the earlier ones left them. Errors are printed
 * here and become exit code 2.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/RecordingHeader.h"
#include "engine/core/Errors.h"
#include "engine/core/ShownPath.h"
#include "engine/render/Display.h"

namespace app {
namespace {

constexpr double kMaxSeconds = 1e9;
// Without a display and without a limit: the bot's demo of the whole game (two runs, about a
// minute; the cap only stops a bot that lasts longer), or 10 s of whatever else was asked for.
constexpr double kDemoSeconds = 90;
constexpr int kDemoRuns = 2;
constexpr double kHeadlessSeconds = 10;

// CLI11 runs a validator on the raw text before converting it. An empty result accepts the value,
// any other text is the error message.
CLI::Validator PositiveFrames() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::int64_t n = 0;
        const char* end = text.data() + text.size();
        const auto [at, ec] = std::from_chars(text.data(), end, n);
        // A valid number must use up the whole text: "60x" stops at the x and "1e3" at the e, so
        // both are refused. Empty text and a number too large for 64 bits come back as an error in
        // ec.
        if (ec != std::errc() || at != end || n < 1 || n > kMaxFrames)
          return fmt::format("must be a positive number of frames (at most {}), got '{}'",
                             kMaxFrames, text);
        return {};
      },
      "FRAMES");
}

CLI::Validator PositiveSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double s = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "10s" leaves end short of the
        // text's end. Empty text needs its own test because end then equals both ends. A NaN would
        // slip past both comparisons, which are false for it, so isfinite has to turn it away.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(s) || s <= 0 ||
            s > kMaxSeconds)
          return fmt::format("must be a positive number of seconds (at most {:.0f}), got '{}'",
                             kMaxSeconds, text);
        return {};
      },
      "SECONDS");
}

// CLI::ExistingFile and CLI::ExistingDirectory, with the path shortened in their messages.
CLI::Validator Existing(bool directory) {
  return CLI::Validator(
      [directory](std::string& text) -> std::string {
        std::error_code ec;
        // With an error_code, a failed lookup shows in the status instead of throwing, so a
        // missing path ends as a message.
        const auto status = std::filesystem::status(text, ec);
        const char* kind = directory ? "Directory" : "File";
        if (!std::filesystem::exists(status))
          return fmt::format("{} does not exist: {}", kind, engine::ShownPath(text));
        // Only directories are told apart: a device or a FIFO passes as a file.
        if (std::filesystem::is_directory(status) != directory)
          return fmt::format("{} is not a {}: {}", kind, directory ? "directory" : "file",
                             engine::ShownPath(text));
        return {};
      },
      directory ? "DIR" : "FILE");
}

// SDL would fall back to an invisible offscreen window, a run nobody sees and nothing ends.
bool NoDisplay() {
#ifdef __EMSCRIPTEN__
  return false;  // a browser page always has its canvas
#else
  // One variable with text in it is enough, and one set to the empty string counts as unset. A
  // video driver named in SDL_VIDEODRIVER therefore keeps the run from being switched to headless.
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return false;
  }
  return true;
#endif
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  // The options are bound to the fields of `o`, so parsing writes them directly and a failed parse
  // can leave some of them changed. get_option throws for a name not added yet, so a flag must be
  // added before those that refer to it in excludes() or needs().
  CLI::App cli("Zandrel: an endless street runner.", "zandrel");
  cli.add_flag("--headless", o.headless,
               "No window: software drawing, audio on SDL's dummy driver");
  cli.add_flag("--draw-every-frame", o.drawEveryFrame,
               "Headless: draw every frame, not only those a screenshot waits for");
  cli.add_option("--scene", o.scene, "Start scene (default: the first of the build list)");
  cli.add_option("--seed", o.seed, "Seed of the game's random source")
      ->check(CLI::NonNegativeNumber);
  // Kept as text and converted after parsing. The check runs the same parser, so the later
  // conversion gets only text that parser has accepted.
  std::string daily;
  cli.add_option("--daily", daily, "Play the street of the day YYYY-MM-DD in the Game scene")
      ->check([](const std::string& text) {
        return game::ParseCalendarDate(text) ? std::string()
                                             : "'" + text + "' is not a date YYYY-MM-DD";
      })
      // The day picks both.
      ->excludes(cli.get_option("--seed"))
      ->excludes(cli.get_option("--scene"));
  cli.add_option("--frames", o.frames, "Quit after N fixed steps")->check(PositiveFrames());
  cli.add_option("--seconds", o.seconds, "Quit after S seconds of simulated time")
      ->check(PositiveSeconds());
  cli.add_option("--data-dir", o.dataDir,
                 "Folder of saves and preferences (default: XDG data home /zandrel)");
  cli.add_option("--log", o.logFile, "Also write every log line to FILE");
  cli.add_option("--summary", o.summaryFile, "Write a JSON summary of the run to FILE at exit");
  cli.add_option("--script", o.scriptFile, "Timed input actions to play (see README)")
      ->check(Existing(false));
  cli.add_option("--record", o.recordFile,
                 "Write the run's settings and every input event to FILE (see --replay)");
  cli.add_option("--replay", o.replayFile,
                 "Play a --record file back with its settings (seed, scene, window size, frames)")
      ->check(Existing(false))
      ->excludes(cli.get_option("--script"));
  // needs() looks at the flags as typed: without --headless this is refused even where the missing
  // display would make the run headless further down.
  cli.add_option("--display-hz", o.displayHz,
                 "Headless: step and draw as a display of N Hz would (the game plays the same)")
      ->check(CLI::Range(1, 1000))
      ->needs(cli.get_option("--headless"));
  cli.add_option("--assets", o.assetsDir, "Asset folder (default: the source tree's assets/)")
      ->check(Existing(true));
  std::string skill;
  CLI::Option* autopilot =
      cli.add_option("--autopilot", skill,
                     "A bot plays through the input stream: novice (jumps at random), skilled "
                     "(default), idle (presses nothing) or hold (holds jump)")
          ->expected(0, 1)
          ->check([](const std::string& text) {
            // The exception has to become a returned message here: the handlers around cli.parse
            // catch only CLI11's own types, so an invalid_argument would leave ParseOptions.
            try {
              ParseAutopilotSkill(text);
              return std::string();
            } catch (const std::invalid_argument& e) {
              return std::string(e.what());
            }
          })
          // A recording already holds the bot's input.
          ->excludes(cli.get_option("--replay"));
  cli.add_option("--autopilot-runs", o.autopilotRuns,
                 "The bot goes back to the menu and quits after N game overs")
      ->check(CLI::PositiveNumber)
      ->needs(autopilot);
  cli.add_option("--autopilot-controls", o.autopilotControls,
                 "JSON file of the interface paths the bot clicks and reads (see README)")
      ->check(Existing(false))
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
  // CallForHelp derives from ParseError, so it must be caught first, or --help would end with code
  // 2. For real errors cli.exit prints the message and its own code is dropped in favour of 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  // The flag's value may be left out, so its presence is judged by the count and not by the text.
  if (autopilot->count() > 0) o.autopilot = ParseAutopilotSkill(skill);
  // Tested before the day is applied and before the recording's header is read.
  if (!daily.empty() && !o.replayFile.empty()) {
    std::cerr << "zandrel: --daily cannot go with --replay: a recording names its own street\n";
    return 2;
  }
  if (!daily.empty()) {
    // --scene and --seed are excluded beside --daily, so nothing the user typed is overwritten.
    o.daily = game::ParseCalendarDate(daily);
    o.scene = "Game";
    o.seed = game::DailySeed(*o.daily);
  }
  if (!windowSize.empty()) {
    const engine::ScreenSize size = engine::ParseScreenSize(windowSize);
    o.windowWidth = size.width;
    o.windowHeight = size.height;
  }
  if (!o.replayFile.empty()) {
    try {
      // A typed --seed 1 looks just like the default in `o`, and so does a typed 1280x720, so the
      // call is told separately which of the two were given.
      ApplyReplayHeader(o, {.seed = cli.count("--seed") > 0, .windowSize = !windowSize.empty()});
    } catch (const engine::ScriptError& e) {
      std::cerr << "zandrel: cannot replay: " << e.what() << "\n";
      return 2;
    }
  }
  // Read after the replay header, so that a limit set there counts, and before the limits added
  // below, because the message must tell a limit asked for from one added here.
  const bool limited = o.frames || o.seconds;
  // Without a display, plain "zandrel" becomes the demo: 90 s, the novice bot, 2 runs. With only
  // --scene it gets 10 s, and with only --frames 600 it keeps that limit and no bot is added. A
  // typed --headless skips this branch, so no limit is added to it.
  if (!o.headless && NoDisplay()) {
    o.headless = true;
    // --daily counts as driven too, since it has set the scene above.
    const bool driven = !o.scene.empty() || !o.scriptFile.empty() || !o.replayFile.empty() ||
                        o.autopilot.has_value();
    if (!limited && !driven) {
      // No bot was asked for on this path, and --autopilot-runs needs --autopilot, so neither
      // setting replaces a typed one.
      o.demo = true;
      o.seconds = kDemoSeconds;
      o.autopilot = AutopilotSkill::Novice;
      o.autopilotRuns = kDemoRuns;
    } else if (!limited) {
      o.seconds = kHeadlessSeconds;
    }
    std::cerr << "zandrel: no display found (DISPLAY and WAYLAND_DISPLAY are not set): running "
              << (o.demo    ? "the headless demo, the bot playing two runs"
                  : limited ? "headless"
                            : "headless for 10 s of game time")
              << "\n";
  } else if (o.headless && !limited) {
    std::cerr << "zandrel: running headless until a quit (a script's \"quit\", Ctrl+C); "
                 "--frames or --seconds set a limit\n";
  }
  return std::nullopt;
}

}  // namespace app

// The zandrel command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/autopilot/AutopilotSkill.h"
#include "game/core/Assists.h"
#include "game/core/DailyStreet.h"

namespace app {

// Far beyond any run, and small enough that a count of fixed steps cannot overflow: the most
// --frames (or a recording's end) may ask for.
inline constexpr std::int64_t kMaxFrames = 1'000'000'000'000;

struct Options {
  bool headless = false;
  bool drawEveryFrame = false;  // headless: draw every frame, not only the captured ones
  std::string scene;            // empty: the first of the build list
  std::uint64_t seed = 1;
  // An addition: --daily, the street of that day in the Game scene (its seed is the day's).
  std::optional<game::CalendarDate> daily;
  std::optional<game::CalendarDate> today;  // a replay's recorded date; else the local date
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string logFile;
  std::string summaryFile;
  std::string scriptFile;
  std::string recordFile;
  std::string replayFile;  // a recording: its header's settings and its input
  // An addition: a replay's assists, from its header (all off when it names none).
  std::optional<game::AssistSet> assists;
  std::optional<int> displayHz;  // headless: step and draw as a display of this rate would
  std::string assetsDir;
  std::optional<AutopilotSkill> autopilot;
  std::optional<int> autopilotRuns;
  std::string autopilotControls;  // JSON file over the default control paths
  int windowWidth = 1280;         // windowed: points; headless: pixels
  int windowHeight = 720;
  bool listTypes = false;  // print the registered types and exit
  bool demo = false;       // no display, nothing asked: the bot's tour with screenshots
};

// Parses argv. Returns an exit code when the program should stop now (0 for --help, 2 for a bad
// flag, with the message printed), or nothing to go on. Without a display (no DISPLAY,
// WAYLAND_DISPLAY or SDL_VIDEODRIVER) the run is made headless and a line says so: with nothing
// else asked, the demo (the novice bot's two runs, screenshots of each screen); with a scene, a
// script or a bot, 10 s unless limited. A headless run without a limit says how it ends.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace app

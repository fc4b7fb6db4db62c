// The settings a recording starts with, one "#set <flag> <value>" line each: a comment to --script,
// so a recording still plays as a script, and read back by --replay. Each setting stands for the
// flag of its name and takes only the values that flag takes; nothing else can be set.
//
//   #set seed 7
//   #set scene PlayerDemo
//   #set window-size 1280x720     the screen the game saw, in pixels
//   #set fixed-step 0.016666668   checked: a replay needs the step the run was recorded with
//   #set today 2027-01-03         the local date: the menu's street of the day is that day's
//   #set daily 2027-01-03         only for --daily: the street of that day
//   #set assists none             an addition: the assists on at the start (slow-speed,...)
//   ...input lines...
//   #set frames 600               written when the run ends: the replay stops after that step
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/render/Display.h"
#include "game/core/Assists.h"
#include "game/core/DailyStreet.h"

namespace app {

// What the recorded run simulated with.
struct RecordedSettings {
  std::uint64_t seed = 0;
  std::string scene;
  engine::ScreenSize screen;
  game::CalendarDate today;                 // the local date the run started on
  std::optional<game::CalendarDate> daily;  // --daily's street
  game::AssistSet assists;
};

std::string RecordingHeader(const RecordedSettings& settings);
std::string RecordingEnd(std::int64_t frames);

// The flags the command line gave, so that a header value they disagree with is an error rather
// than a silent override.
struct GivenFlags {
  bool seed = false;
  bool windowSize = false;
};

// Reads the header of `o.replayFile` into `o` and makes that file the script. A --frames or
// --seconds given with it ends the replay early, as on any run. Throws engine::ScriptError
// ("file:line: what") on a bad line or a flag that disagrees.
void ApplyReplayHeader(Options& o, const GivenFlags& given);

}  // namespace app

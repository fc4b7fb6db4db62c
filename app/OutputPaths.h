// The files a run reads (--script, --replay, --autopilot-controls) and writes (--summary,
// --record, --log) must be different files: an output is emptied when the run starts, so one
// naming an input, by the same path, a link or another name of the same file, would destroy it
// before it is read; two outputs in one file would overwrite each other. A script's screenshot
// lines are outputs too, written during the run.
#pragma once

#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/input/InputScript.h"

namespace app {

// Empty when every output is a file of its own; else the message naming both flags and paths.
std::string OutputPathClash(const Options& o);
// Empty when no screenshot line of `actions` (read from --script or --replay) names an input or
// another output of the run; else the message naming the script's file and line, and the flag.
// Two screenshot lines may name one file: the later picture replaces the earlier.
std::string ScreenshotPathClash(const Options& o, const std::vector<engine::ScriptAction>& actions);

}  // namespace app

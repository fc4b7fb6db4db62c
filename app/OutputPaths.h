// The files a run reads (--script, --replay, --autopilot-controls) and writes (--summary,
// --record, --log) must be different files: an output is emptied when the run starts, so one
// naming an input, by the same path, a link or another name of the same file, would destroy it
// before it is read; two outputs in one file would overwrite each other.
#pragma once

#include <string>

#include "app/Options.h"

namespace app {

// Empty when every output is a file of its own; else the message naming both flags and paths.
std::string OutputPathClash(const Options& o);

}  // namespace app

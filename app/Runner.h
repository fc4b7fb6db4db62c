// Runs the game: sets up the engine from the options, steps the world until an end condition,
// plays the script, and writes the summary.
#pragma once

#include "app/Options.h"

namespace app {

// Exit codes: 0 normal end, 1 the loop broke or the summary or recording could not be written, 2 a
// bad script or an output path that cannot be created, 3 unknown scene or bad startup data.
int Run(const Options& options);

}  // namespace app

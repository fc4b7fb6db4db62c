// Runs the game: sets up the engine from the options, steps the world until an end condition,
// plays the script, and writes the summary.
#pragma once

#include "app/Options.h"

namespace app {

// Exit codes: 0 normal end, 2 bad script, 3 unknown scene or bad startup data.
int Run(const Options& options);

}  // namespace app

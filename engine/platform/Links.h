// Opening web links in the user's browser (the credits' buttons). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Starts a program from its argument vector (argv[0] is looked up in PATH) without a shell and
// without waiting for it; false when it could not be started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// Opens `url` with xdg-open (on the web: in a new browser tab, opened with noopener). Only
// well-formed http:// and https:// links with a host and without blanks or control characters are
// opened; anything else is refused with a warning naming it. Headless runs only log the link
// (info). True when the link was logged or handed to the launcher and the launcher started.
bool OpenLink(const std::string& url, bool headless);

// Replaces the launcher OpenLink uses (tests pass a recorder); an empty function restores the
// default, StartDetached.
void SetLinkLauncher(ProgramLauncher launcher);

// The default launcher: posix_spawnp with `argv` (on the web: none, always false). Children that
// have ended are reaped on later calls, so no zombies pile up.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace engine

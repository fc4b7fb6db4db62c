// A path, or any name that came from outside (a flag, a data file), as a message prints it: at most
// kMaxShownPath characters, the middle of a longer one cut out for "...", so that one absurd name
// cannot flood a terminal or a log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxShownPath = 240;

// `path` itself when short enough; else its start and its end (where the file name is) around
// "...", cut between UTF-8 characters.
std::string ShownPath(std::string_view path);

}  // namespace engine

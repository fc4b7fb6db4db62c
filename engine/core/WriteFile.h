// Opening the files the game is told to write (--summary, --record, --log): a regular file, a
// character device such as /dev/stdout, /dev/null or /dev/full, or a FIFO that a process reads.
// The open never blocks: a FIFO nobody reads fails at once instead of holding the start.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// The file, truncated when it is a regular file, open for buffered writing; or null with `reason`
// saying why not ("it is a FIFO that no process reads", "No such file or directory").
std::FILE* OpenFileForWriting(const std::filesystem::path& file, std::string& reason);

}  // namespace engine

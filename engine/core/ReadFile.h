// Whole-file reads of the files the game is given (scenes, templates, scripts, saves): regular
// files only, and no larger than the caller's limit, so a device such as /dev/zero, a FIFO or a
// stray huge file fails at once with its name instead of blocking or exhausting memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// The file's bytes, or nothing when it does not exist. Throws std::runtime_error naming the file
// when it is not a regular file or holds more than `maxBytes`, and std::system_error naming it
// when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileIfExists(const std::filesystem::path& file,
                                                          std::size_t maxBytes);

}  // namespace engine

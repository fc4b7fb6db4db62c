// Whole-file reads and crash-safe whole-file writes for the storage module's small files.
// Every failure throws std::system_error whose text names the file and the operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// The file's bytes, or nothing when it does not exist. Files above `maxBytes` are refused, so a
// stray huge file cannot exhaust memory.
std::optional<std::vector<std::uint8_t>> ReadFileIfExists(const std::filesystem::path& file,
                                                          std::size_t maxBytes);

// Replaces `file` with `bytes` so that a crash at any instant leaves either the old or the new
// content: a temporary file in the same folder is written, synced and renamed over `file`, then
// the folder is synced. The result is readable by the user only (0600).
void WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Renames `from` over `to` (same folder) and syncs the folder, so the move survives a crash.
void MoveFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine

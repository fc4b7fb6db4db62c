// Crash-safe whole-file writes for the storage module's small files (reads:
// engine/core/ReadFile.h). Every failure throws std::system_error whose text names the file and the
// operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/ReadFile.h"

namespace engine {

// Replaces `file` with `bytes` so that a crash at any instant leaves either the old or the new
// content: a temporary file in the same folder is written, synced and renamed over `file`, then
// the folder is synced. The result is readable by the user only (0600).
void WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Renames `from` over `to` (same folder) and syncs the folder, so the move survives a crash.
void MoveFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the temporary files that writes of `file` left behind when the process was killed
// midway. Call it only while no other writer of `file` runs (the save file's one object per path).
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace engine

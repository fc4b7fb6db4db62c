// The save file's keys, derived once per process. PBKDF2 at the save file's count takes tens of
// milliseconds, so a key derived for a (password, salt, count) is kept for the process's later
// reads and writes, and a derivation can be started on a worker thread ahead of the first read
// (the application's start), which then finds the key ready or waits for the rest of it.
//
// Thread-safe. Keys stay in memory for the life of the process and are wiped at its end.
#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/SaveCipher.h"

namespace engine::save_key_cache {

// The key for these inputs: kept from an earlier derivation (waiting for one under way) or derived
// now on the calling thread and kept.
save_cipher::Key Derive(const std::string& password, const save_cipher::Salt& salt,
                        std::uint32_t iterations);

// Starts deriving the key for these inputs on a worker thread, unless it is kept or under way.
void DeriveInBackground(const std::string& password, const save_cipher::Salt& salt,
                        std::uint32_t iterations);

}  // namespace engine::save_key_cache

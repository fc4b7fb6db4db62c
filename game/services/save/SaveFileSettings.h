// How the save file is opened: AES-256-GCM (the save file's only cipher) under `password`, with the
// key derived in `iterations` PBKDF2 rounds for files this game creates.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct SaveFileSettings {
  std::string password;
  std::uint32_t iterations = 0;
};

}  // namespace game

// Identifiers of the mixer-based music tracks.
#pragma once

#include <cstdint>

namespace game::MusicKeys {

enum class MusicID : std::int32_t { Music1 = 0, Music2 = 1 };

const char* NameOf(MusicID id);

}  // namespace game::MusicKeys

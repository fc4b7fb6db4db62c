// Identifiers of the mixer-based music tracks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game::MusicKeys {

enum class MusicID : std::int32_t { Music1 = 0, Music2 = 1 };

// Every member with its name in data, in value order.
inline constexpr std::array<std::pair<MusicID, std::string_view>, 2> kMusicIDNames{{
    {MusicID::Music1, "Music1"},
    {MusicID::Music2, "Music2"},
}};

const char* NameOf(MusicID id);

}  // namespace game::MusicKeys

// The keys of every persisted value; the file stores each under the member's name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class SaveKeys : std::int32_t { None = 0, MaxScore = 1, MusicOn = 2, FxOn = 3 };

// Every member with its name as written to the file, in value order.
inline constexpr std::array<std::pair<SaveKeys, std::string_view>, 4> kSaveKeyNames{{
    {SaveKeys::None, "None"},
    {SaveKeys::MaxScore, "MaxScore"},
    {SaveKeys::MusicOn, "MusicOn"},
    {SaveKeys::FxOn, "FxOn"},
}};

}  // namespace game

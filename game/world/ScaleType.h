// How a view is fitted to a screen whose aspect differs from the reference resolution's.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class ScaleType : std::int32_t {
  Width = 0,                 // the reference width stays visible
  Height = 1,                // the reference height stays visible
  Middle = 2,                // halfway between the two
  AspectRatioDepending = 3,  // height on screens at least half as wide as tall, else width
};

// Names as scene data writes them.
inline constexpr std::array<std::pair<ScaleType, std::string_view>, 4> kScaleTypeNames{{
    {ScaleType::Width, "Width"},
    {ScaleType::Height, "Height"},
    {ScaleType::Middle, "Middle"},
    {ScaleType::AspectRatioDepending, "AspectRatioDepending"},
}};

}  // namespace game

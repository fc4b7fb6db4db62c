// How a view is fitted to a screen whose aspect differs from the reference resolution's.
#pragma once

#include <cstdint>

namespace game {

enum class ScaleType : std::int32_t {
  Width = 0,                 // the reference width stays visible
  Height = 1,                // the reference height stays visible
  Middle = 2,                // halfway between the two
  AspectRatioDepending = 3,  // height on screens at least half as wide as tall, else width
};

}  // namespace game

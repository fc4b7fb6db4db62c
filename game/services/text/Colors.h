// The colour names of the rich-text colour tag.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

// Numbers the colours from aqua = 0 to yellow = 20. SetColor uses a member's value as an index
// into kColorNames, so the enumeration and the table must keep the same order without gaps: red is
// 16 and reads entry 16, "red". A new member needs its entry at the same position and a larger
// array size.
enum class Colors : std::int32_t {
  aqua,
  black,
  blue,
  brown,
  cyan,
  darkblue,
  fuchsia,
  green,
  grey,
  lightblue,
  lime,
  magenta,
  maroon,
  navy,
  olive,
  purple,
  red,
  silver,
  teal,
  white,
  yellow
};

// Every member with its tag name, in value order.
inline constexpr std::array<std::pair<Colors, std::string_view>, 21> kColorNames{{
    {Colors::aqua, "aqua"},           {Colors::black, "black"}, {Colors::blue, "blue"},
    {Colors::brown, "brown"},         {Colors::cyan, "cyan"},   {Colors::darkblue, "darkblue"},
    {Colors::fuchsia, "fuchsia"},     {Colors::green, "green"}, {Colors::grey, "grey"},
    {Colors::lightblue, "lightblue"}, {Colors::lime, "lime"},   {Colors::magenta, "magenta"},
    {Colors::maroon, "maroon"},       {Colors::navy, "navy"},   {Colors::olive, "olive"},
    {Colors::purple, "purple"},       {Colors::red, "red"},     {Colors::silver, "silver"},
    {Colors::teal, "teal"},           {Colors::white, "white"}, {Colors::yellow, "yellow"},
}};

}  // namespace game

/*
 * Checks the text helpers that wrap a text in a colour tag, print lists and sum powers of two.
 * Results are compared as whole strings, so spaces and separators count as much as the values.
 * Out-of-range colours and negative exponents must throw.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/core/data/Registry.h"
#include "game/services/text/StringExtentions.h"

namespace {

using game::Colors;
using game::StringExtentions;

TEST(StringExtentionsTest, SetColorWrapsTheTextInATag) {
  EXPECT_EQ(StringExtentions::SetColor("hola", Colors::red), "<color=red>hola</color>");
  EXPECT_EQ(StringExtentions::SetColor("hola", Colors::lightblue), "<color=lightblue>hola</color>");
  // A colour can also be given as text and is copied into the tag as it stands. The "<" inside the
  // text is not escaped either.
  EXPECT_EQ(StringExtentions::SetColor("a<b", "#ff0000"), "<color=#ff0000>a<b</color>");
  // One past yellow, the last member, which is 20.
  EXPECT_THROW(StringExtentions::SetColor("x", static_cast<Colors>(21)), engine::KeyError);
}

TEST(StringExtentionsTest, EveryColourHasItsValueAndItsTagName) {
  const struct {
    Colors color;
    // Pins the number of each member: a colour inserted in the middle would shift those after it
    // and fail here.
    std::int32_t value;
    const char* name;
  } cases[] = {
      {Colors::aqua, 0, "aqua"},       {Colors::black, 1, "black"},
      {Colors::blue, 2, "blue"},       {Colors::brown, 3, "brown"},
      {Colors::cyan, 4, "cyan"},       {Colors::darkblue, 5, "darkblue"},
      {Colors::fuchsia, 6, "fuchsia"}, {Colors::green, 7, "green"},
      {Colors::grey, 8, "grey"},       {Colors::lightblue, 9, "lightblue"},
      {Colors::lime, 10, "lime"},      {Colors::magenta, 11, "magenta"},
      {Colors::maroon, 12, "maroon"},  {Colors::navy, 13, "navy"},
      {Colors::olive, 14, "olive"},    {Colors::purple, 15, "purple"},
      {Colors::red, 16, "red"},        {Colors::silver, 17, "silver"},
      {Colors::teal, 18, "teal"},      {Colors::white, 19, "white"},
      {Colors::yellow, 20, "yellow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<std::int32_t>(c.color), c.value);
    EXPECT_EQ(StringExtentions::SetColor("t", c.color),
              std::string("<color=") + c.name + ">t</color>");
  }
}

TEST(StringExtentionsTest, ExtededToStringListsTheElements) {
  // The separator is a comma with a space on both sides, and an empty list keeps one space between
  // its braces, not two.
  const std::vector<std::pair<std::vector<std::int32_t>, std::string>> cases = {
      {{4, 8, 15}, "List: { 4 , 8 , 15 }"},
      {{-3}, "List: { -3 }"},
      {{}, "List: { }"},
  };
  for (const auto& [list, text] : cases) EXPECT_EQ(StringExtentions::ExtededToString(list), text);
}

TEST(StringExtentionsTest, ExtendedToStringNamesTheHitObjects) {
  engine::World world;
  engine::GameObject& play = world.CreateGameObject("Play");
  engine::GameObject& gone = world.CreateGameObject("Gone");
  const std::vector<engine::RaycastResult> hits = {{&play, nullptr}, {&gone, nullptr}};
  EXPECT_EQ(StringExtentions::ExtendedToString(hits),
            "List: { gameobject: Play , gameobject: Gone }");
  // The list itself is left unchanged. After the step its second entry must be recognised as gone
  // and printed as null.
  world.Destroy(gone);
  world.Step();
  EXPECT_EQ(StringExtentions::ExtendedToString(hits),
            "List: { gameobject: Play , gameobject: null }");
  EXPECT_EQ(StringExtentions::ExtendedToString({}), "List: { }");
}

TEST(StringExtentionsTest, SumValuesAddsExactPowersOfTwo) {
  // Each element is an exponent: {0, 3} gives 1 + 8 = 9. {31, 63} gives 2147483648 +
  // 9223372036854775808, already too big for a signed 64-bit integer, and {100} is beyond any
  // 64-bit one. Duplicates add up, so {3, 3} is 16 and not the 8 that merging bits would give.
  const std::vector<std::pair<std::vector<std::int32_t>, std::string>> cases = {
      {{0, 3}, "9"},
      {{100}, "1267650600228229401496703205376"},
      {{31, 63}, "9223372039002259456"},
      {{3, 3}, "16"},
      {{}, "0"},
  };
  for (const auto& [list, sum] : cases) EXPECT_EQ(StringExtentions::SumValues(list).get_str(), sum);
  // One negative exponent rejects the whole list, even after a valid one.
  EXPECT_THROW(StringExtentions::SumValues({2, -1}), std::invalid_argument);
}

}  // namespace

/*
 * Builds its results from the arguments alone and keeps no state. Both list dumps share ListDump
 * and differ only in how an element becomes text, and the Colors overload of SetColor finds the
 * tag name and passes it to the string overload.
 */
#include "game/services/text/StringExtentions.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/data/Registry.h"

namespace game {

std::string StringExtentions::SetColor(const std::string& inputText, const std::string& color) {
  return "<color=" + color + ">" + inputText + "</color>";
}

std::string StringExtentions::SetColor(const std::string& inputText, Colors color) {
  // A negative value becomes a huge index in this cast, so the one comparison below rejects values
  // on both sides of the table.
  const auto index = static_cast<std::size_t>(color);
  if (index >= kColorNames.size()) {
    throw engine::KeyError(
        fmt::format("no colour with value {}", static_cast<std::int32_t>(color)));
  }
  return SetColor(inputText, std::string(kColorNames[index].second));
}

namespace {
// "List: { " + each element's text + " , " between them, " " after the last + "}".
template <class T, class F>
std::string ListDump(const std::vector<T>& list, F&& elementText) {
  std::string text = "List: { ";
  for (std::size_t i = 0; i < list.size(); ++i) {
    text += elementText(list[i]);
    // The last element gets a plain space instead of a comma: 4 and 8 give "4 , " and "8 ", so the
    // whole text is "List: { 4 , 8 }".
    text += i + 1 < list.size() ? " , " : " ";
  }
  text += "}";
  return text;
}
}  // namespace

std::string StringExtentions::ExtededToString(const std::vector<std::int32_t>& list) {
  return ListDump(list, [](std::int32_t v) { return std::to_string(v); });
}

std::string StringExtentions::ExtendedToString(const std::vector<engine::RaycastResult>& hits) {
  return ListDump(hits, [](const engine::RaycastResult& hit) {
    return "gameobject: " + (hit.gameObject ? hit.gameObject->name() : std::string("null"));
  });
}

mpz_class StringExtentions::SumValues(const std::vector<std::int32_t>& list) {
  mpz_class sum = 0;
  mpz_class power;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Must come before the cast to unsigned long, where a negative exponent would turn into an
    // enormous one.
    if (list[i] < 0) {
      throw std::invalid_argument(fmt::format(
          "SumValues: exponent {} at position {} is negative; only 0 or more is defined", list[i],
          i));
    }
    // Overwrites power on each pass, so one big number serves the whole loop. The list 0, 3, 3
    // adds 1, 8 and 8 and gives 17.
    mpz_ui_pow_ui(power.get_mpz_t(), 2, static_cast<unsigned long>(list[i]));
    sum += power;
  }
  return sum;
}

}  // namespace game

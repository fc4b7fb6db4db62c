// Small string builders: colour tags for rich text, readable dumps of lists, and the exact sum of
// powers of two over a list of exponents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gmpxx.h>

#include "engine/ui/RaycastResult.h"
#include "game/services/text/Colors.h"

namespace game {

class StringExtentions {
 public:
  // "<color=" + color + ">" + inputText + "</color>"; neither part is checked or escaped.
  static std::string SetColor(const std::string& inputText, const std::string& color);
  // The same with the member's name; engine::KeyError for a value that is not a member.
  static std::string SetColor(const std::string& inputText, Colors color);
  // "List: { 4 , 8 , 15 }"; an empty list gives "List: { }".
  static std::string ExtededToString(const std::vector<std::int32_t>& list);
  // "List: { gameobject: Play , gameobject: Panel }" for the interface objects under a pointer;
  // a hit whose object has been destroyed since reads "gameobject: null".
  static std::string ExtendedToString(const std::vector<engine::RaycastResult>& hits);
  // The sum of 2^e over the list, exact at any size (a repeated exponent counts twice).
  // std::invalid_argument naming the position for a negative exponent.
  static mpz_class SumValues(const std::vector<std::int32_t>& list);
};

}  // namespace game

// The value an operation called by name takes (scene bindings, animation events).
#pragma once

#include <string>
#include <type_traits>
#include <variant>

namespace engine {

// Nothing, a bool, a number or a string.
using OperationArgument = std::variant<std::monostate, bool, float, std::string>;
enum class ArgumentKind { None, Bool, Float, String };
ArgumentKind KindOf(const OperationArgument& argument);
// The kind of the C++ type of an argument (none for no type).
template <class... A>
constexpr ArgumentKind ArgumentKindOf() {
  static_assert(sizeof...(A) <= 1);
  if constexpr (sizeof...(A) == 0) {
    return ArgumentKind::None;
  } else if constexpr ((std::is_same_v<A, bool> && ...)) {
    return ArgumentKind::Bool;
  } else if constexpr ((std::is_same_v<A, float> && ...)) {
    return ArgumentKind::Float;
  } else {
    static_assert((std::is_same_v<A, std::string> && ...), "bool, float or std::string");
    return ArgumentKind::String;
  }
}
const char* ArgumentKindName(ArgumentKind kind);

}  // namespace engine

// `zandrel --list-types`: every registered type with its kind, its C++ class and its fields
// (name, type, default), then every enumeration with its members, so that a scene's "type" leads
// to the class behind it.
#pragma once

#include <ostream>

namespace engine {
class Registry;
}

namespace app {
void PrintTypeList(const engine::Registry& registry, std::ostream& out);
}  // namespace app

// The name a type is known by in data, logs and messages, for code that needs only that of the
// registry (Registry.h brings the whole field-reading machinery with it).
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The registered name of a type or enumeration (e.g. "PoolManager"), or the C++ name when it is
// not registered.
std::string TypeNameOf(const std::type_info& type);

}  // namespace engine

/*
 * Turns mangled C++ type names into readable ones with the ABI demangler, and falls back to the
 * name as given when demangling fails.
 */
#include "engine/core/Object.h"

#include <cstdlib>

#include <cxxabi.h>

namespace engine {

std::string DemangledName(const std::type_info& type) { return DemangledName(type.name()); }

std::string DemangledName(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : mangled;
  // The demangler allocates its result with malloc, so it is released with free, which accepts
  // null.
  std::free(name);
  return result;
}

}  // namespace engine

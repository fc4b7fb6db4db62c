#include "engine/core/Errors.h"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += c;
  }
  return out;
}

}  // namespace

ScriptError::ScriptError(const std::string& what) : std::runtime_error(Printable(what)) {}

bool InvariantBroken(const char* condition, const char* message, const char* file, int line,
                     bool& reported) {
  if (!reported) {
    reported = true;
    Log::Error("Internal error at {}:{}: {} ({} is false)", file, line, message, condition);
  }
#ifndef NDEBUG
  std::abort();
#endif
  return false;
}

}  // namespace engine

/*
 * Reports a broken invariant once per caller-owned flag, logging before a debug build aborts so
 * that the message is not lost.
 */
#include "engine/core/Errors.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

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

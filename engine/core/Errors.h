// The engine's errors, in one place. The rule: a data or logic error ends the current operation
// (a hook, a routine, a scene load, a file read) and the game goes on. The hook boundary turns an
// exception into one logged error naming the object and the hook; loaders name file:line, object,
// component and field. A caller's misuse of an API (a stale id, impossible geometry) throws
// std::invalid_argument or std::out_of_range naming the call.
//
// Internal invariants (index arithmetic, list links) are checked with ZANDREL_ASSERT: debug builds
// stop at the broken one; release builds log it once per place and the caller takes its safe path:
//   if (!ZANDREL_ASSERT(!slots_[slot].live, "a free tween slot is still live")) slot = Fresh();
#pragma once

#include <stdexcept>

namespace engine {

// Bad data: broken JSON, unknown type or field, wrong value type, dangling reference, missing file.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lookup of a name that is not registered (type, operation, layer, pool key, save key).
class KeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised when code uses a handle whose object is missing or already destroyed. The hook boundary
// turns it into one logged error and stops only the current call or routine.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A --script line that cannot be read ("file:line: what").
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised for a save file that cannot be read, decrypted or written, and by the throwing Get. The
// text names the file and what is wrong.
class SaveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Logs the broken invariant the first time (`reported`), stops a debug build, and returns false.
bool InvariantBroken(const char* condition, const char* message, const char* file, int line,
                     bool& reported);

}  // namespace engine

// True when `condition` holds. Each use reports at most once, so a broken invariant in a per-frame
// loop cannot flood the log.
#define ZANDREL_ASSERT(condition, message)                                               \
  ([&]() -> bool {                                                                       \
    if (condition) [[likely]]                                                            \
      return true;                                                                       \
    static bool reported = false;                                                        \
    return ::engine::InvariantBroken(#condition, message, __FILE__, __LINE__, reported); \
  }())

// Script text: every input parses or throws ScriptError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    // The result is dropped, since only the outcome matters: ScriptError is a normal rejection,
    // while any other exception escapes and stops the run.
    engine::ParseScript(text, "fuzz.txt", engine::kFixedStep);
  } catch (const engine::ScriptError&) {
  }
  return 0;
}

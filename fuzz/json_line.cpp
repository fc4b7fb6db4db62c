// The line locator on any text and pointer: the first line of the input is the pointer, the rest
// the JSON text (well formed or not). It returns 0 or a line of the text, and always ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/data/LoadContext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string pointer = split == std::string::npos ? input : input.substr(0, split);
  const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
  const int line = engine::JsonLineOf(text, pointer);
  if (line < 0 || line > engine::LineOfOffset(text, text.size())) std::abort();
  return 0;
}

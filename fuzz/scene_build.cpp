// Scene text built into a fresh world with every engine, game and demo component type (the demo
// scenes are the seeds), against the game's assets; a scene that builds is stepped a few frames.
// Bad data throws LoadError and leaves no object behind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "SceneFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUpScenes(ZANDREL_ASSET_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BuildAndStep(
      std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size));
  return 0;
}

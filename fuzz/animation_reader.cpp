// Animator controllers and clips: the same text is read as both. Clip names in a controller are
// looked up in the game's assets. Every input loads or throws LoadError.
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/detail/AnimationReader.h"
#include "engine/core/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/Registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  engine::Assets::Get().SetRoot(ZANDREL_ASSET_DIR);
  engine::RegisterAnimTypes(engine::Registry::Get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::ScratchFolder("anim");
  const std::filesystem::path file = dir / "fuzz.json";
  fuzz::WriteBytes(file, data, size);
  try {
    engine::AnimationReader::ReadController(file.string(), "fuzz");
  } catch (const engine::LoadError&) {
  }
  try {
    engine::AnimationReader::ReadClip(file.string(), "fuzz");
  } catch (const engine::LoadError&) {
  }
  engine::Assets::Get().ClearCache();
  return 0;
}

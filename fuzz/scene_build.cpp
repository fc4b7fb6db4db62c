// Scene text built into a fresh world with every engine, game and demo component type (the demo
// scenes are the seeds), against the game's assets; a scene that builds is stepped a few frames.
// Bad data throws LoadError and leaves no object behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/types/AllTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/ProjectSettings.h"
#include "engine/core/data/Registry.h"
#include "engine/core/data/Template.h"
#include "engine/core/scene/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Log::SetConsole(false);
  engine::Assets::Get().SetRoot(ZANDREL_ASSET_DIR);
  engine::ProjectSettings::Reload();
  app::RegisterAllTypes(engine::Registry::Get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = "scenes/fuzz.json";
  auto text = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  auto world = std::make_unique<engine::World>();
  engine::Scene& scene = world->scenes().activeSceneForNewObjects();
  try {
    const nlohmann::json root = engine::ParseJson(*text, file);
    if (!root.is_object() || !root.contains("objects")) return 0;
    engine::BuildObjects(*world, &scene, file, text, root["objects"], "/objects");
  } catch (const engine::LoadError&) {
    if (!scene.roots.empty()) std::abort();
  }
  if (!scene.roots.empty())
    for (int i = 0; i < 3; ++i) world->Step();
  world.reset();
  engine::Assets::Get().ClearCache();
  return 0;
}

// What the scene-building targets share: a world with every engine, game and demo component type
// over an asset folder, and one input's scene built into a fresh world and stepped a few frames
// when it builds. Bad data must throw LoadError and leave no object behind.
#pragma once

#include <cstdlib>
#include <filesystem>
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

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize.
inline void SetUpScenes(const std::filesystem::path& assetRoot) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Log::SetConsole(false);
  engine::Assets::Get().SetRoot(assetRoot);
  engine::ProjectSettings::Reload();
  app::RegisterAllTypes(engine::Registry::Get());
}

// `text` as scenes/fuzz.json; the asset cache is emptied afterwards, so the next input reads the
// files afresh.
inline void BuildAndStep(std::shared_ptr<const std::string> text) {
  const std::string file = "scenes/fuzz.json";
  auto world = std::make_unique<engine::World>();
  engine::Scene& scene = world->scenes().activeSceneForNewObjects();
  try {
    const nlohmann::json root = engine::ParseJson(*text, file);
    if (root.is_object() && root.contains("objects"))
      engine::BuildObjects(*world, &scene, file, text, root["objects"], "/objects");
  } catch (const engine::LoadError&) {
    if (!scene.roots.empty()) std::abort();
  }
  if (!scene.roots.empty())
    for (int i = 0; i < 3; ++i) world->Step();
  world.reset();
  engine::Assets::Get().ClearCache();
}

}  // namespace fuzz

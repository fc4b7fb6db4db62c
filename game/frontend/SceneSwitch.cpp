/*
 * Carries out a scene change as one coroutine, keeping the old scene until the new one is active.
 */
#include "game/frontend/SceneSwitch.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/core/scene/SceneManager.h"

namespace game {
namespace {

constexpr float kLoaded = 0.9f;  // a held background load stops here until activation

}  // namespace

engine::Routine SwitchToScene(engine::World& world, std::string sceneName,
                              std::function<bool()> animationFinished) {
  engine::SceneManager& scenes = world.scenes();
  const engine::Scene* leaving = scenes.GetActiveScene();
  // The name is copied before the first wait, so the unload at the end does not depend on the
  // Scene pointer still being valid.
  const std::string leavingName = leaving ? leaving->name : "";
  const std::shared_ptr<engine::AsyncOperation> load = scenes.LoadSceneAsync(sceneName, true);
  load->allowSceneActivation = false;
  // Waiting for isDone here would never end, because a held load stops at 0.9 until activation is
  // allowed.
  while (load->progress() < kLoaded) {
    if (load->failed()) co_return;
    co_await engine::NextFrame();
  }
  while (!animationFinished()) co_await engine::NextFrame();
  load->allowSceneActivation = true;
  while (!load->isDone()) co_await engine::NextFrame();
  if (load->failed()) co_return;
  scenes.SetActiveScene(scenes.GetSceneByName(sceneName));
  co_await engine::NextFrame();
  // The name is empty when no scene was active at the start, and then there is nothing to unload.
  if (!leavingName.empty()) scenes.UnloadSceneAsync(leavingName);
}

}  // namespace game

// The front end's way of changing scenes: the next scene loads additively in the background with
// its activation held back; once the load has reached 0.9 and the caller's animation has ended, it
// activates, becomes the active scene, and the scene that was active is unloaded a frame later.
// Polled once a frame. A scene that cannot be loaded ends the switch without a change.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class World;
}

namespace game {

engine::Routine SwitchToScene(engine::World& world, std::string sceneName,
                              std::function<bool()> animationFinished);

}  // namespace game

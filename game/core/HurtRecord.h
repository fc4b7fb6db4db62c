// What last hurt the player in a world: the kind of enemy whose contact the player took
// ("bouncer", "truck", "helicopter"), empty before any hit of the run. Kept only for the summary's
// runs, as the cause of each death; nothing in play reads it.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

struct HurtRecord {
  explicit HurtRecord(engine::World&) {}
  std::string cause;
};

}  // namespace game

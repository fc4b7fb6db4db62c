// An addition: the ghost of the street of the day. While a run of the day plays it records the
// runner at every fixed step of game time (position, scale, shown frame), and shows the day's best
// run beside it as a translucent runner: its own sorting layer ("Ghost", behind the runner), no
// collider, no sound, kept out of shared pictures. Steps count game time only, so a pause or
// another display rate never shifts the ghost against the runner. Owned by DailyStreetRun.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/services/save/DailyRecord.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class DailyGhost {
 public:
  // `best` is the day's record; with a ghost in it, the translucent runner is made now.
  void Begin(engine::World& world, DailyRecord best);
  // After the step's movement (LateUpdate): records the runner, moves the ghost to the same step.
  void Step(engine::World& world);
  // What this run recorded, its score left for the caller.
  DailyRecord& Recorded() { return recorded_; }

 private:
  std::uint32_t FrameIndex(const std::string& name);

  DailyRecord best_;
  DailyRecord recorded_;
  engine::Ref<engine::GameObject> runner_;
  engine::Ref<engine::SpriteRenderer> runnerSprite_;
  engine::Ref<engine::SpriteRenderer> ghostSprite_;
  std::uint32_t lastFrame_ = 0;
};

}  // namespace game

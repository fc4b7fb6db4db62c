// An addition: the street of the day in the game scene. As the scene starts it sets the random
// streams of the run (DailyStreet::BeginRun: the day's own, or the one source untouched); while a
// run of the day plays its ghost records it and shows the day's best (DailyGhost); when it ends
// a new best is kept with its ghost (DailyRecord). The summary gains "daily": the day
// and its best. In a normal run it does nothing else. Lives on the game manager's object, after
// the game manager, so it starts before anything in the scene draws. The summary's "daily" also
// lists the ground groups as the street places them ("street": [[name, x], ...], the first 64),
// so runs of one day can be compared whatever their input.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/enemies/EnemySpawner.h"
#include "game/frontend/DailyGhost.h"

namespace game {

class DailyStreetRun : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void NoteStreet();

  DailyGhost ghost_;
  bool kept_ = false;  // this run's end was seen
  engine::Ref<EnemySpawner> spawner_;
  float lastPlaced_ = -1e30f;  // left edge of the last group listed, units
  int listed_ = 0;
};

}  // namespace game

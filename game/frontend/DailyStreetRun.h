// An addition: the street of the day in the game scene. As the scene starts it sets the random
// streams of the run (DailyStreet::BeginRun: the day's own, or the one source untouched); when a
// run of the day ends it keeps the day's best (DailyRecord). The summary gains "daily": the day
// and its best. In a normal run it does nothing else. Lives on the game manager's object, after
// the game manager, so it starts before anything in the scene draws. The summary's "daily" also
// lists the ground groups as the street places them ("street": [[name, x], ...], the first 64),
// so runs of one day can be compared whatever their input.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/enemies/EnemySpawner.h"

namespace game {

class DailyStreetRun : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  void NoteStreet();

  bool kept_ = false;  // this run's end was seen
  engine::Ref<EnemySpawner> spawner_;
  float lastPlaced_ = -1e30f;  // left edge of the last group listed, units
  int listed_ = 0;
};

}  // namespace game

/*
 * Places the object from an accumulated angle around its parent's origin, while a routine counts
 * laps by elapsed time, not by angle.
 */
#include "demo/Orbiter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace demo {

void Orbiter::Start() { StartCoroutine(CountLaps()); }

void Orbiter::Update() {
  angle_ += DegreesPerSecond * engine::Time::deltaTime();
  const float r = angle_ * engine::Mathf::Deg2Rad;
  transform().SetLocalPosition({Radius * std::cos(r), Radius * std::sin(r), 0});
}

engine::Routine Orbiter::CountLaps() {
  // Computed once: 90 degrees per second gives 4 seconds, whatever the speed becomes later.
  const float lap = 360.0f / DegreesPerSecond;
  for (;;) {
    co_await engine::WaitForSeconds(lap);
    engine::Log::Info("{} finished lap {}", name(), ++laps_);
  }
}

}  // namespace demo

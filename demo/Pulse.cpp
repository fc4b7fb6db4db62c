/*
 * One endless routine starts a tween, waits out its duration and starts the opposite one.
 */
#include "demo/Pulse.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweener.h"

namespace demo {

void Pulse::Start() { StartCoroutine(Loop()); }

engine::Routine Pulse::Loop() {
  auto& tweener = engine::Tweener::Of(world());
  // Read once, before the first tween, so that pulses return to the same scale without drifting.
  const engine::Vector3 rest = transform().localScale();
  for (;;) {
    tweener.ToLocalScale(transform(), rest * Scale, Period).SetEase(engine::Ease::OutBack);
    co_await engine::WaitForSeconds(Period);
    tweener.ToLocalScale(transform(), rest, Period).SetEase(engine::Ease::InOutQuad);
    co_await engine::WaitForSeconds(Period);
  }
}

}  // namespace demo

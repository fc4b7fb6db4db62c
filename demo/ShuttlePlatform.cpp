/*
 * Steps towards one end per frame, swaps ends on arrival and publishes the velocity of the move.
 */
#include "demo/ShuttlePlatform.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace demo {

void ShuttlePlatform::Start() { Behaviour::transform().SetPosition(From); }

void ShuttlePlatform::Update() {
  const float dt = engine::Time::deltaTime();
  // Without time there is no motion to report, and the arrival branch divides by dt.
  if (dt <= 0) {
    velocity_ = {};
    return;
  }
  engine::Transform& t = Behaviour::transform();
  const engine::Vector3 goal = towardsTo_ ? To : From;
  const engine::Vector3 toGoal = goal - t.position();
  const float distance = toGoal.Magnitude();
  const float step = Speed * dt;
  if (distance <= step) {
    t.SetPosition(goal);
    towardsTo_ = !towardsTo_;
    // The move really made: 0.1 units in 0.05 s reports 2.
    velocity_ = toGoal / dt;
    return;
  }
  velocity_ = toGoal / distance * Speed;
  t.Translate(velocity_ * dt);
}

}  // namespace demo

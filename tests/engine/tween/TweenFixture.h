// A world with one target object and a float the tests animate through a getter and a setter.
#pragma once

#include "engine/tween/Tweener.h"
#include "support/Harness.h"

namespace tween_test {

class TweenTest : public testing_support::WorldTest {
 protected:
  engine::Tweener& tweener() { return engine::Tweener::Of(*world); }
  // A tween of `value` that counts its completions.
  engine::TweenHandle TweenValue(float to, float duration) {
    return tweener()
        .To(
            target, [this] { return value; }, [this](float v) { value = v; }, to, duration)
        .OnComplete([this] { ++completions; });
  }

  engine::GameObject& target = world->CreateGameObject("Target");
  float value = 0;
  int completions = 0;
};

}  // namespace tween_test

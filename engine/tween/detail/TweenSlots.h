// The private storage of a Tweener: its tween slots and the shake offsets, apart from the
// public header so that its users compile neither.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/detail/ShakeOffsets.h"
#include "engine/tween/detail/ShakePath.h"

namespace engine {

// The fields a step reads come first, so a running tween touches few cache lines.
struct Tweener::Tween {
  std::shared_ptr<LifeToken> life;
  double elapsed = 0;  // seconds on the tween's clock since its first step, delay included
  float delay = 0;
  float duration = 0;
  std::int64_t madeFrame = 0;
  std::uint32_t generation = 0;  // bumped when the tween ends, so its handles go stale
  Property property = Property::Float;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool started = false;
  bool live = false;
  Values from{};
  Values to{};
  Transform* transform = nullptr;  // LocalPosition, LocalScale and Shake
  std::function<void(float)> setFloat;
  std::function<float()> getFloat;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;
  std::function<void()> onComplete;
  ShakePath shake;
  Vector3 shakeOffset;
  int shakeEntry = -1;
};

struct Tweener::Storage {
  std::deque<Tween> slots;  // a deque keeps references valid while callbacks add tweens
  ShakeOffsets shakes;
};

}  // namespace engine

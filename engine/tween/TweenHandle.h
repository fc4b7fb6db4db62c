// A handle to one started tween, for setting it up in a chain right after it was made:
//   tweener.To(group, get, set, 0, 0.3f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(done);
// Setters take effect from the tween's next step (set them in the frame the tween was made: the
// delay and the time mode are read as the tween runs). A handle goes stale when its tween ends
// (completed, killed or its target destroyed); calls through a stale or empty handle do nothing.
// A handle must not outlive the world of its Tweener.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Tweener;

class TweenHandle {
 public:
  TweenHandle() = default;

  // The curve from the start value to the end value; OutQuad unless set. Shakes ignore it.
  TweenHandle SetEase(Ease ease) const;
  // Seconds (on the tween's own clock) before the tween reads its start value and begins; a
  // negative delay counts as 0. Throws std::invalid_argument for NaN.
  TweenHandle SetDelay(float seconds) const;
  // true: runs on unscaled time, so it goes on while the time scale is 0; false: game time.
  TweenHandle SetUpdate(bool unscaled = true) const;
  // Called once on the main thread, after the end value has been set. Not called when the tween
  // is killed without completing or when its target is destroyed.
  TweenHandle OnComplete(std::function<void()> callback) const;

  // Running, waiting for its delay included.
  bool IsActive() const;
  // Stops this tween; with `complete` it first jumps to its end value and calls its callback.
  void Kill(bool complete = false) const;

 private:
  friend class Tweener;
  TweenHandle(Tweener* owner, std::uint32_t slot, std::uint32_t generation)
      : owner_(owner), slot_(slot), generation_(generation) {}
  // Applies `change` to the tween when it is still running.
  template <class F>
  TweenHandle Change(F&& change) const;
  Tweener* owner_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine

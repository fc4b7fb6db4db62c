/*
 * Each setter hands a lambda to Change, which looks the tween up by slot and generation and runs
 * it only when found; otherwise the call does nothing, and the returned copy still chains.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/tween/Tweener.h"
#include "engine/tween/detail/TweenSlots.h"

namespace engine {

template <class F>
TweenHandle TweenHandle::Change(F&& change) const {
  if (auto* t = owner_ ? owner_->Find(slot_, generation_) : nullptr) change(*t);
  return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  return Change([&](auto& t) { t.ease = ease; });
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  // Needed because std::max(0.0f, NaN) yields 0, silently dropping the delay.
  if (std::isnan(seconds)) throw std::invalid_argument("a tween's delay is not a number");
  return Change([&](auto& t) { t.delay = std::max(0.0f, seconds); });
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
  return Change([&](auto& t) { t.unscaled = unscaled; });
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  return Change([&](auto& t) { t.onComplete = std::move(callback); });
}

bool TweenHandle::IsActive() const { return owner_ && owner_->Find(slot_, generation_); }

void TweenHandle::Kill(bool complete) const {
  // owner_ is not null here, since Change runs the lambda only after a successful lookup.
  Change([&](auto& t) { owner_->Kill(t, complete); });
}

}  // namespace engine

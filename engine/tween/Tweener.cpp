/*
 * Runs a world's tweens in reusable slots. The makers fill a slot through Make and return a
 * handle; Step passes each running slot to Advance, which waits out the delay, reads the start
 * value in Begin, writes eased values and ends in Finish. Shakes only store an offset there, and
 * ApplyShakes writes them together. Every ending goes through End, which marks the slot dead but
 * leaves it in order_. Compact frees dead slots only once iterating_ is back at 0, so callbacks
 * may start or kill tweens during a walk.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/detail/TweenSlots.h"

namespace engine {
namespace {
// Seconds; absorbs the rounding of summed frame steps so a 0.5 s tween ends on frame 30 at 60 Hz.
constexpr double kTimeEpsilon = 1e-5;

const char* Describe(int property) {
  static const char* const names[] = {"float",          "colour",      "alpha",
                                      "local position", "local scale", "shake"};
  return names[property];
}
}  // namespace

Tweener::Tweener(World& world) : world_(world), storage_(std::make_unique<Storage>()) {
  stage_ = world.OnStage(FrameStage::Tweens, [this] { Step(); });
}

Tweener::~Tweener() = default;

// The handle carries the slot's present generation for Find to compare. End raises it, so a handle
// taken at generation 3 finds nothing once the slot stands at 4.
TweenHandle Tweener::HandleOf(std::uint32_t slot) {
  return {this, slot, storage_->slots[slot].generation};
}

Tweener& Tweener::Of(World& world) { return world.Service<Tweener>(); }

// ---------------------------------------------------------------- making tweens

std::uint32_t Tweener::Make(const TweenTarget& target, Property property, float duration) {
  if (!target.life())
    throw MissingReferenceError("a tween was started without a target (no life token)");
  // With NaN the end test in Advance would be false at every step and the tween would never
  // finish. Both checks come before a slot is taken, so a throw leaves the storage as it was.
  if (std::isnan(duration)) throw std::invalid_argument("a tween's duration is not a number");
  auto slot = static_cast<std::uint32_t>(storage_->slots.size());
  if (!free_.empty()) {
    const std::uint32_t reused = free_.back();
    free_.pop_back();
    // A live tween on the free list would be overwritten: it keeps its slot, this one gets a new.
    if (ZANDREL_ASSERT(reused < storage_->slots.size() && !storage_->slots[reused].live,
                       "a tween slot on the free list is still in use"))
      slot = reused;
  }
  if (slot == storage_->slots.size()) storage_->slots.emplace_back();
  // A reused slot still holds its last tween's settings, so they are set back here. End has
  // already cleared the callables, and generation is left alone because resetting it could make
  // old handles match again.
  Tween& t = storage_->slots[slot];
  t.life = target.life();
  t.property = property;
  t.transform = nullptr;
  t.from = t.to = Values{};
  t.shakeOffset = Vector3::zero();
  t.shakeEntry = -1;
  t.elapsed = 0;
  t.delay = 0;
  t.duration = duration;
  t.madeFrame = world_.frame();
  t.ease = Ease::OutQuad;
  t.unscaled = false;
  t.started = false;
  t.live = true;
  order_.push_back(slot);
  return slot;
}

TweenHandle Tweener::To(const TweenTarget& target, std::function<float()> get,
                        std::function<void(float)> set, float to, float duration) {
  const std::uint32_t slot = Make(target, Property::Float, duration);
  Tween& t = storage_->slots[slot];
  t.getFloat = std::move(get);
  t.setFloat = std::move(set);
  t.to[0] = to;
  return HandleOf(slot);
}

TweenHandle Tweener::ToColor(const TweenTarget& target, std::function<Color()> get,
                             std::function<void(Color)> set, Color to, float duration) {
  const std::uint32_t slot = Make(target, Property::Color, duration);
  Tween& t = storage_->slots[slot];
  t.getColor = std::move(get);
  t.setColor = std::move(set);
  t.to = {to.r, to.g, to.b, to.a};
  return HandleOf(slot);
}

TweenHandle Tweener::ToAlpha(const TweenTarget& target, std::function<Color()> get,
                             std::function<void(Color)> set, float to, float duration) {
  const std::uint32_t slot = Make(target, Property::Alpha, duration);
  Tween& t = storage_->slots[slot];
  t.getColor = std::move(get);
  t.setColor = std::move(set);
  t.to[0] = to;
  return HandleOf(slot);
}

TweenHandle Tweener::ToTransformVector(Transform& transform, Property property, Vector3 to,
                                       float duration) {
  const std::uint32_t slot = Make(transform, property, duration);
  Tween& t = storage_->slots[slot];
  t.transform = &transform;
  t.to = {to.x, to.y, to.z, 0};
  return HandleOf(slot);
}

TweenHandle Tweener::ToLocalPosition(Transform& transform, Vector3 to, float duration) {
  return ToTransformVector(transform, Property::LocalPosition, to, duration);
}

TweenHandle Tweener::ToLocalScale(Transform& transform, Vector3 to, float duration) {
  return ToTransformVector(transform, Property::LocalScale, to, duration);
}

TweenHandle Tweener::ToLocalScale(Transform& transform, float to, float duration) {
  return ToLocalScale(transform, Vector3{to, to, to}, duration);
}

TweenHandle Tweener::Shake(Transform& transform, float duration, Vector3 strength, int vibrato,
                           float randomness, bool fadeOut) {
  const std::uint32_t slot = Make(transform, Property::Shake, duration);
  Tween& t = storage_->slots[slot];
  t.transform = &transform;
  // A fresh path also drops the progress of a shake that used this slot before. It gets duration
  // times vibrato segments, at least 2: 0.5 s at 10 gives 5, while 0.1 s at 10 gives 1, raised to
  // 2.
  t.shake = ShakePath(duration, strength, vibrato, randomness, fadeOut);
  return HandleOf(slot);
}

TweenHandle Tweener::Shake(Transform& transform, float duration, float strength, int vibrato,
                           float randomness, bool fadeOut) {
  return Shake(transform, duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

// ---------------------------------------------------------------- stopping and queries

int Tweener::Kill(const TweenTarget& target, bool complete) {
  const LifeToken* key = target.life().get();
  if (!key) return 0;
  int killed = 0;
  bool shook = false;
  // Keeps Compact from changing order_ or freeing slots when a callback calls Kill again; the
  // outermost walk compacts.
  ++iterating_;
  // Tweens that callbacks start during the kill are not part of it.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& t = storage_->slots[order_[i]];
    if (!t.live || t.life.get() != key) continue;
    ++killed;
    // Stop stands on the left so that it runs for every match; the other way round, || would skip
    // it after the first shake.
    shook = Stop(t, complete) || shook;
  }
  --iterating_;
  if (shook) ApplyShakes();
  Compact();
  return killed;
}

bool Tweener::IsTweening(const TweenTarget& target) const {
  const LifeToken* key = target.life().get();
  // Tweens of a destroyed target stay live until the next step ends them, but they no longer count
  // as running.
  if (!key || !key->alive) return false;
  for (std::uint32_t slot : order_) {
    const Tween& t = storage_->slots[slot];
    if (t.live && t.life.get() == key) return true;
  }
  return false;
}

// Completing needs a living target, since Finish writes through its setter or transform; for a
// destroyed one even a completing kill ends silently. Callers raise iterating_ first, so the slot
// cannot go to a new tween while a callback runs.
bool Tweener::Stop(Tween& tween, bool complete) {
  const bool shake = tween.property == Property::Shake;
  if (complete && tween.life->alive)
    Finish(tween);
  else
    End(tween);
  return shake;
}

void Tweener::Kill(Tween& tween, bool complete) {
  ++iterating_;
  const bool shook = Stop(tween, complete);
  --iterating_;
  if (shook) ApplyShakes();
  Compact();
}

Tweener::Tween* Tweener::Find(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= storage_->slots.size()) return nullptr;
  Tween& t = storage_->slots[slot];
  return t.live && t.generation == generation ? &t : nullptr;
}

const Tweener::Tween* Tweener::Find(std::uint32_t slot, std::uint32_t generation) const {
  return const_cast<Tweener*>(this)->Find(slot, generation);
}

// ---------------------------------------------------------------- the step

template <class F>
bool Tweener::Guard(Tween& t, F&& f) {
  // False tells the caller to stop at once: the tween has then been ended, its callables cleared
  // and its token released.
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error("Exception in a {} tween: {}", Describe(static_cast<int>(t.property)), e.what());
    End(t);
    return false;
  }
}

void Tweener::Step() {
  const TimeState& time = world_.time();
  const std::int64_t frame = world_.frame();
  ++iterating_;
  // Tweens added by callbacks land past this count. Adding them may reallocate order_, so it is
  // walked by index and not by iterator.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& t = storage_->slots[order_[i]];
    if (t.live && t.madeFrame < frame)
      Advance(t, t.unscaled ? time.unscaledDeltaTime : time.deltaTime);
  }
  ApplyShakes();
  --iterating_;
  Compact();
}

void Tweener::Advance(Tween& t, float dt) {
  if (!t.life->alive) {
    End(t);
    return;
  }
  t.elapsed += dt;
  if (!t.started) {
    if (t.elapsed + kTimeEpsilon < t.delay) return;
    if (!Guard(t, [&] { Begin(t); })) return;
  }
  // Time past the delay counts towards the run: with a delay of 0.5 and a duration of 0.4, an
  // elapsed time of 0.6 gives a run of 0.1 and a fraction of 0.25. The max covers a start within
  // kTimeEpsilon before the delay, where the difference is slightly negative.
  const double run = std::max(0.0, t.elapsed - t.delay);
  // Zero and negative durations end here, so the division below never sees them.
  if (run + kTimeEpsilon >= t.duration) {
    Finish(t);
    return;
  }
  const float fraction = static_cast<float>(run / t.duration);
  if (t.property == Property::Shake) {
    t.shakeOffset = t.shake.At(fraction, Random::Source());
    return;
  }
  const float eased = Evaluate(t.ease, fraction);
  Values v;
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = Mathf::LerpUnclamped(t.from[i], t.to[i], eased);
  Guard(t, [&] { Write(t, v); });
}

void Tweener::Begin(Tween& t) {
  t.started = true;
  if (t.property == Property::Shake) {
    t.shakeEntry = storage_->shakes.Join(*t.transform, t.life);
    t.shakeOffset = t.shake.At(0, Random::Source());
  } else {
    t.from = Read(t);
  }
}

void Tweener::Finish(Tween& t) {
  // A shake ends at rest: with its offset gone, ShakeOffsets writes the base.
  if (t.property != Property::Shake && !Guard(t, [&] { Write(t, t.to); })) return;
  // Taken out first because End clears it. End runs before the call so that the callback finds
  // this tween already gone: its handle is stale, and a Kill of the same target does not stop it
  // twice.
  std::function<void()> callback = std::move(t.onComplete);
  const int property = static_cast<int>(t.property);
  End(t);
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Error("Exception in the completion callback of a {} tween: {}", Describe(property),
               e.what());
  }
}

void Tweener::End(Tween& t) {
  t.live = false;
  ended_ = true;
  ++t.generation;
  // Let go of what the callables captured now rather than when the slot is reused.
  t.getFloat = nullptr;
  t.setFloat = nullptr;
  t.getColor = nullptr;
  t.setColor = nullptr;
  t.onComplete = nullptr;
  t.life.reset();
}

// Channels that a property does not use are 0 in both from and to, so Advance can blend all four
// alike.
Tweener::Values Tweener::Read(const Tween& t) const {
  switch (t.property) {
    case Property::Float:
      return {t.getFloat(), 0, 0, 0};
    case Property::Color: {
      const Color c = t.getColor();
      return {c.r, c.g, c.b, c.a};
    }
    case Property::Alpha:
      return {t.getColor().a, 0, 0, 0};
    case Property::LocalPosition: {
      const Vector3 p = t.transform->localPosition();
      return {p.x, p.y, p.z, 0};
    }
    case Property::LocalScale: {
      const Vector3 s = t.transform->localScale();
      return {s.x, s.y, s.z, 0};
    }
    case Property::Shake:
      break;
  }
  return {};
}

void Tweener::Write(const Tween& t, const Values& v) {
  switch (t.property) {
    case Property::Float:
      t.setFloat(v[0]);
      break;
    case Property::Color:
      t.setColor(Color{v[0], v[1], v[2], v[3]});
      break;
    case Property::Alpha: {
      Color c = t.getColor();
      c.a = v[0];
      t.setColor(c);
      break;
    }
    case Property::LocalPosition:
      t.transform->SetLocalPosition({v[0], v[1], v[2]});
      break;
    case Property::LocalScale:
      t.transform->SetLocalScale({v[0], v[1], v[2]});
      break;
    case Property::Shake:
      break;
  }
}

void Tweener::ApplyShakes() {
  if (storage_->shakes.empty()) return;
  storage_->shakes.Begin();
  for (std::uint32_t slot : order_) {
    const Tween& t = storage_->slots[slot];
    // A shake still waiting for its delay has no entry yet (shakeEntry is -1). An ended one adds
    // nothing, and without a running shake Apply writes the base.
    if (t.live && t.started && t.property == Property::Shake)
      storage_->shakes.Add(t.shakeEntry, t.shakeOffset);
  }
  storage_->shakes.Apply();
}

// Drops dead slots from order_ in place and keeps the making order: {4, 7, 2} with 7 ended becomes
// {4, 2}, and 7 goes to free_. During a walk it returns with ended_ still set, so the outermost
// caller does the work.
void Tweener::Compact() {
  if (iterating_ > 0 || !ended_) return;
  ended_ = false;
  std::size_t kept = 0;
  for (std::uint32_t slot : order_) {
    if (storage_->slots[slot].live)
      order_[kept++] = slot;
    else
      free_.push_back(slot);
  }
  order_.resize(kept);
}

}  // namespace engine

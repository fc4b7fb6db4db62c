// Tweens of a world (a world service, stepped at FrameStage::Tweens): values animated from their
// value when the tween starts to a target over a duration with an easing curve, and shakes of a
// local position. Depends only on the engine core.
//
// Timing: a tween made during frame N first advances at frame N + 1 (like a routine's wait), by
// the frame's scaled step, or by the unscaled step after SetUpdate(true). When its delay has passed
// it reads its start value; at `duration` it sets the end value exactly, ends, and then calls its
// completion callback. A duration of 0 or less sets the end value at the tween's first step.
// Values are plain floats, never clamped: alphas above 1 and eased overshoots pass through.
//
// Targets: every tween belongs to a TweenTarget (an object's life token). Once the target is
// destroyed the tween ends at its next step without touching its value and without its callback,
// so getters and setters may capture raw pointers into the target.
//
// Shakes: each running shake holds an offset (ShakePath); the transform's local position is a
// base plus the sum of the offsets of its running shakes (ShakeOffsets). Movement by the game
// during a shake is folded into the base, and when the last shake of a transform ends its base is
// written, so a shake, or shakes started during another, end exactly where the object rests.
//
// Errors: an exception from a getter or setter is logged at error level and ends only that tween
// (no callback); one from a completion callback is logged and the other tweens go on.
// Main thread only. Steps allocate nothing once the storage has grown to the number of tweens
// running at once; making a tween may allocate for its callables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class World;

class Tweener {
 public:
  explicit Tweener(World& world);
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;
  ~Tweener();
  // The tweener of a world, made on first use.
  static Tweener& Of(World& world);

  // Animates the float that `get` reads and `set` writes to `to` over `duration` seconds.
  // Throws MissingReferenceError when the target has no life token, std::invalid_argument when
  // the duration is NaN (every maker below does the same).
  TweenHandle To(const TweenTarget& target, std::function<float()> get,
                 std::function<void(float)> set, float to, float duration);
  // The whole colour, all four channels.
  TweenHandle ToColor(const TweenTarget& target, std::function<Color()> get,
                      std::function<void(Color)> set, Color to, float duration);
  // Only the alpha of a colour: each step re-reads the colour and keeps its red, green and blue.
  TweenHandle ToAlpha(const TweenTarget& target, std::function<Color()> get,
                      std::function<void(Color)> set, float to, float duration);
  // Transform helpers; the tweens belong to the transform's game object.
  TweenHandle ToLocalPosition(Transform& transform, Vector3 to, float duration);
  TweenHandle ToLocalScale(Transform& transform, Vector3 to, float duration);
  TweenHandle ToLocalScale(Transform& transform, float to, float duration);

  // Shakes the local position for `duration` seconds of game time (see ShakePath for the meaning
  // of the parameters; a float strength shakes x and y alike and leaves z). Draws from the game's
  // random source (engine::Random), so a seed replays it. The ease setting does not apply.
  TweenHandle Shake(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
  TweenHandle Shake(Transform& transform, float duration, float strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

  // Stops every tween of `target` and returns how many there were. Without `complete` values stay
  // where they are and no callback runs (a killed shake still takes its offset away); with it each
  // tween jumps to its end value and then calls its callback, in the order the tweens were made.
  int Kill(const TweenTarget& target, bool complete = false);
  // Whether a tween of `target` is running (waiting for its delay included).
  bool IsTweening(const TweenTarget& target) const;

 private:
  friend class TweenHandle;
  enum class Property : std::uint8_t { Float, Color, Alpha, LocalPosition, LocalScale, Shake };
  using Values = std::array<float, 4>;
  struct Tween;    // one slot: engine/tween/detail/TweenSlots.h
  struct Storage;  // the slots and the shake offsets, beside Tween

  std::uint32_t Make(const TweenTarget& target, Property property, float duration);
  TweenHandle HandleOf(std::uint32_t slot);
  TweenHandle ToTransformVector(Transform& transform, Property property, Vector3 to,
                                float duration);
  Tween* Find(std::uint32_t slot, std::uint32_t generation);
  const Tween* Find(std::uint32_t slot, std::uint32_t generation) const;
  void Step();
  void Advance(Tween& tween, float dt);
  void Begin(Tween& tween);
  void Finish(Tween& tween);
  void End(Tween& tween);
  // Stop ends one tween (returns whether it was a shake); Kill also settles shakes and storage.
  bool Stop(Tween& tween, bool complete);
  void Kill(Tween& tween, bool complete);
  Values Read(const Tween& tween) const;
  void Write(const Tween& tween, const Values& values);
  template <class F>
  bool Guard(Tween& tween, F&& f);
  void ApplyShakes();
  void Compact();

  World& world_;
  std::unique_ptr<Storage> storage_;
  std::vector<std::uint32_t> order_;  // running slots in the order they were made
  std::vector<std::uint32_t> free_;
  int iterating_ = 0;   // above 0 while a step or a kill walks order_
  bool ended_ = false;  // a tween ended since the last compaction
  Subscription stage_;
};

}  // namespace engine

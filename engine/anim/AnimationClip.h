// One animation: sprite frames at a frame rate, property tracks on curves and events at clip
// times. Clips are assets, immutable once loaded, shared by every animator whose controller
// names them (inline in a controller, or assets/animations/<name>.json; AnimationReader.h).
// Times are seconds from the start of the clip.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/data/AnimationCurve.h"
#include "engine/core/data/Asset.h"
#include "engine/core/data/OperationArgument.h"

namespace engine {

class AnimatedProperty;

// A named value on the animated object or on a child of it ("Body/Rotor", relative path).
struct PropertyTrack {
  std::string path;      // empty: the animator's own object
  std::string property;  // registered name, e.g. "Transform.localScale"
  const AnimatedProperty* target = nullptr;
  std::vector<AnimationCurve> channels;  // one curve per channel of the property
};

// Calls the operation `function` (registered by name) on the first behaviour of the animator's
// object that has it; an operation taking a string is given `argument` (the event's "string",
// empty when it has none).
struct AnimationEvent {
  float time = 0;
  std::string function;
  OperationArgument argument = std::string();
};

class AnimationClip : public Asset {
 public:
  std::vector<std::string> frames;  // "sheet/frame" names, shown in order
  float frameRate = 12;             // frames per second
  // Seconds from the clip's start at which each frame ends, rising; empty: every frame lasts
  // 1 / frameRate. Clips made from an atlas's frame tag keep the art tool's own durations here.
  std::vector<float> frameEnds;
  std::string spritePath;  // object whose SpriteRenderer shows the frames; empty: own
  bool loop = true;
  float length = 0;  // seconds; the reader sets it when the file does not
  std::vector<PropertyTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time, within [0, length]

  // Time inside the clip after `elapsed` seconds of playing: wrapped when looping, else held
  // at the end.
  float LocalTime(double elapsed) const;
  // Index into `frames` after `elapsed` seconds; -1 when there are no frames.
  int FrameAt(double elapsed) const;
  // Calls `fire(event)` for each event whose time falls in [from, to) of playing time, once per
  // loop when looping, in time order. `fire` returns false to stop (the animator left the state).
  template <class F>
  void EventsBetween(double from, double to, F&& fire) const;
};

template <class F>
void AnimationClip::EventsBetween(double from, double to, F&& fire) const {
  if (events.empty() || to <= from) return;
  if (!loop || length <= 0) {
    for (const AnimationEvent& e : events)
      if (e.time >= from && e.time < to && !fire(e)) return;
    return;
  }
  // One cycle early: an event at the very end of the previous loop may fall at `from`.
  for (double cycle = std::floor(from / length) - 1; cycle * length < to; cycle += 1) {
    for (const AnimationEvent& e : events) {
      const double at = cycle * length + e.time;
      if (at >= from && at < to && !fire(e)) return;
    }
  }
}

}  // namespace engine

// Reads animator controllers and animation clips from JSON. Every error is a LoadError naming
// the file and line of the bad value and what was expected.
//
// Controller (assets/animators/<name>.json):
//   {"parameters": [{"name": "grounded", "type": "Bool", "default": true}, ...],   Float Int Bool
//   Trigger
//    "states": [{"name": "Run", "clip": <clip object or clip name>, "speed": 1}, ...],
//    "defaultState": "Run",                                            (default: the first state)
//    "transitions": [{"from": "Run" | "AnyState", "to": "Jump",
//                     "conditions": [{"parameter": "vertical_speed", "mode": "Greater",
//                     "threshold": 0}], "exitTime": 1, "duration": 0, "canTransitionToSelf":
//                     false}, ...]}
//   Condition modes: Float: Greater, Less; Int: Greater, Less, Equals, NotEqual; Bool: True
//   (default), False; Trigger: Trigger (default). A transition needs a condition or an exit time;
//   "duration" must be 0 (switches are immediate).
// Clip (inline, or assets/animations/<name>.json):
//   {"frames": ["runner/run_0", ...], "frameRate": 12, "loop": true, "spritePath": "", "length":
//   0.5,
//    "tracks": [{"property": "Transform.localScale", "path": "",
//                "keys": [{"time": 0, "value": [1, 1, 1]}, ...]}            (linear between keys)
//               | {"property": ..., "curves": [<curve per channel>]}],   (AnimationCurve format)
//    "events": [{"time": 0.25, "function": "OnStartShotAnimation"}]}
//   The length defaults to the longest of the frames, the tracks' last keys and the last event.
//   In place of "frames", "frameTag": "sheet/tag" plays the frames of a tag of an atlas sheet
//   (assets/sprites/<sheet>.json, SpriteAtlas.h) for the durations the atlas gives them.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimationReader {
 public:
  static std::shared_ptr<AnimatorController> ReadController(const std::string& path,
                                                            const std::string& name);
  static std::shared_ptr<AnimationClip> ReadClip(const std::string& path, const std::string& name);
};

}  // namespace engine

// A state machine of animations, as data (assets/animators/<name>.json, read by
// AnimationReader.h): parameters with defaults, states that each play a clip, a default state,
// and transitions from one state or from any state. A transition fires when all its
// conditions hold and, if it has an exit time, once the state's normalized time (elapsed over
// clip length) has reached it. Switches are immediate. Shared and immutable once loaded; each
// Animator keeps its own parameter values and current state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/data/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { Greater, Less, Equals, NotEqual, True, False, Trigger };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::Greater;
  float threshold = 0;

  bool Holds(float value) const;
};

struct AnimatorTransition {
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalized
  // Any-state transitions only: whether one may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;                              // multiplies the animator's own speed
  std::vector<AnimatorTransition> transitions;  // tried in file order
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // tried before the state's own
  int defaultState = 0;

  // Index, or -1.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
};

}  // namespace engine

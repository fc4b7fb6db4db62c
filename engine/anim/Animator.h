// Plays an AnimatorController on its object: keeps the parameter values, the current state and
// its elapsed time; each frame (LateUpdate, so after every Update and routine of the frame) it
// advances by the frame's game time x speed, fires the clip's events that were passed, tries the
// transitions and shows the clip's sprite frame and property values at the new time. At time
// scale 0 nothing moves; a disabled animator (or inactive object) leaves the object as it is,
// and carries on from there when enabled again.
//
// Parameters are looked up by name; an unknown name or one of another type is logged once per
// animator and name, and the call does nothing (getters return 0 / false). Events call the
// registered operation of that name on the first behaviour of this object that has one (taking
// no argument, or the event's string); an event no behaviour answers is logged once. The
// controller's objects are bound when the animator first runs with it (Awake, or the first use
// after `controller` changes): property tracks whose object or component is missing are logged once
// and skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class Animator : public Behaviour {
 public:
  AssetRef<AnimatorController> controller;
  float speed = 1;            // multiplies time; 0 (or less) holds the animation
  bool unscaledTime = false;  // advance on unscaled time (menus that animate while paused)

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A trigger stays set until a transition that tests it fires (which clears it) or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name);
  int GetInteger(std::string_view name);
  bool GetBool(std::string_view name);

  // Switches to the state at once, from its start. An unknown name is logged and ignored.
  void Play(std::string_view stateName);
  // Empty without a controller.
  const std::string& CurrentStateName();
  // Elapsed time in the current state over its clip's length (1 for a clip of length 0).
  float NormalizedTime();
  // Moves the animation on by `seconds` (already scaled); LateUpdate calls it with the frame's
  // step.
  void Advance(float seconds);

  void ReserveStorage() override;
  void Awake() override;
  void LateUpdate() override;

 private:
  struct TrackBinding {
    const PropertyTrack* track;
    AnimatedProperty::Setter set;
  };
  struct StateBinding {
    Ref<SpriteRenderer> sprite;
    std::vector<TrackBinding> tracks;
  };

  // Binds the controller when it is not the one bound (also after it was changed by code).
  bool EnsureBound();
  void Bind();
  GameObject* FindTarget(const std::string& path, const AnimatorState& state);
  void Enter(int state);
  void Apply();
  bool TryTransitions();
  bool Passes(const AnimatorTransition& transition) const;
  void Fire(const AnimationEvent& event);
  // Index of the parameter, or -1 (reported once) when it is missing or of another type.
  int Parameter(std::string_view name, AnimatorParameterType type);
  void ReportOnce(const std::string& key, const std::string& message);

  AssetRef<AnimatorController> bound_;  // kept alive: the bindings point into it
  std::vector<float> values_;
  std::vector<StateBinding> bindings_;
  int state_ = -1;
  double time_ = 0;
  int shownFrame_ = -1;
  unsigned entries_ = 0;  // counts state entries, so event calls notice a switch they caused
  std::vector<std::string> reported_;
};

}  // namespace engine

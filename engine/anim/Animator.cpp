/*
 * Plays an animator controller on a game object. Each LateUpdate moves the current state's clock
 * on, fires the clip events it passed, then takes the first transition that passes or, failing
 * that, writes the current frame and property tracks. Binding is lazy: EnsureBound compares
 * controller with bound_ and rebinds when they differ, so the public calls may come before Awake
 * or right after a change of controller. Parameters of every type are kept as floats in values_,
 * in the order of the controller's parameter list. entries_ counts state entries, which is how
 * Advance notices that an event switched the state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/Registry.h"

namespace engine {
namespace {

// Wording for the type mismatch report in Parameter.
const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// CurrentStateName returns a reference, so its empty answer has to be an object that outlives the
// call.
const std::string kNoState;

}  // namespace

// An addition: the bindings' storage, and the room for the longest frame name on each
// renderer the frames go to, made before the first activation; Bind then fills it in place.
void Animator::ReserveStorage() {
  if (!controller) return;
  values_.reserve(controller->parameters.size());
  bindings_.resize(controller->states.size());
  for (std::size_t i = 0; i < controller->states.size(); ++i) {
    const AnimationClip& clip = *controller->states[i].clip;
    bindings_[i].tracks.reserve(clip.tracks.size());
    std::size_t longest = 0;
    // Apply assigns a frame name to the renderer whenever the frame changes; with room for the
    // longest one, those assignments need not grow the string.
    for (const std::string& frame : clip.frames) longest = std::max(longest, frame.size());
    if (longest == 0) continue;
    Transform* t = clip.spritePath.empty() ? &transform() : transform().Find(clip.spritePath);
    if (!t) continue;  // Bind reports it
    if (SpriteRenderer* r = t->gameObject().GetComponent<SpriteRenderer>().get())
      r->sprite.reserve(longest);
  }
}

// Binding enters the default state, which applies its first frame and tracks at once, before any
// time has passed.
void Animator::Awake() { EnsureBound(); }

void Animator::LateUpdate() {
  const TimeState& t = world().time();
  Advance((unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed);
}

// False only while there is no controller, since Bind then leaves state_ at -1.
bool Animator::EnsureBound() {
  if (controller != bound_) Bind();
  return state_ >= 0;
}

void Animator::Bind() {
  // Set before the rest, so that a call back into EnsureBound during binding does not start it
  // again.
  bound_ = controller;
  state_ = -1;
  values_.clear();
  if (!bound_) {
    bindings_.clear();
    return;
  }
  // Values set under the previous controller are dropped; every parameter starts from its default.
  for (const AnimatorParameter& p : bound_->parameters) values_.push_back(p.defaultValue);
  bindings_.resize(bound_->states.size());
  for (std::size_t i = 0; i < bound_->states.size(); ++i) {
    const AnimatorState& state = bound_->states[i];
    StateBinding& b = bindings_[i];
    b.sprite = {};
    b.tracks.clear();  // keeps what ReserveStorage made
    if (!state.clip->frames.empty())
      if (GameObject* o = FindTarget(state.clip->spritePath, state)) {
        b.sprite = o->GetComponent<SpriteRenderer>();
        if (!b.sprite)
          ReportOnce("sprite:" + o->path(),
                     fmt::format("Animator on '{}': state '{}' shows frames on '{}', which has no "
                                 "SpriteRenderer",
                                 gameObject().path(), state.name, o->path()));
      }
    for (const PropertyTrack& track : state.clip->tracks) {
      GameObject* o = FindTarget(track.path, state);
      // A missing child costs only this track; the state's other tracks still bind.
      if (!o) continue;
      AnimatedProperty::Setter set = track.target->Bind(*o);
      if (!set) {
        ReportOnce("track:" + o->path() + ":" + track.property,
                   fmt::format("Animator on '{}': state '{}' animates '{}' on '{}', which lacks "
                               "it; the track is skipped",
                               gameObject().path(), state.name, track.property, o->path()));
        continue;
      }
      // Points at the track inside the clip, so it is good only as long as the bound controller
      // keeps that clip.
      b.tracks.push_back({&track, std::move(set)});
    }
  }
  Enter(bound_->defaultState);
}

GameObject* Animator::FindTarget(const std::string& path, const AnimatorState& state) {
  if (path.empty()) return &gameObject();
  if (Transform* t = transform().Find(path)) return &t->gameObject();
  ReportOnce("path:" + path,
             fmt::format("Animator on '{}': state '{}' names the child '{}', which does not exist",
                         gameObject().path(), state.name, path));
  return nullptr;
}

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  // Forces Apply to write the sprite even when the new state starts at the same index as the old
  // one showed, such as 0 after 0.
  shownFrame_ = -1;
  // Counts re-entering the same state too, which comparing state_ would miss.
  ++entries_;
  Apply();
}

void Animator::Apply() {
  const AnimationClip& clip = *bound_->states[state_].clip;
  const StateBinding& b = bindings_[state_];
  if (SpriteRenderer* r = b.sprite.get()) {
    const int frame = clip.FrameAt(time_);
    // The index is -1 for a clip without frames. The name is written only when the index changes,
    // not on every frame.
    if (frame >= 0 && frame != shownFrame_) {
      r->sprite = clip.frames[frame];
      shownFrame_ = frame;
    }
  }
  const float local = clip.LocalTime(time_);
  float values[4];
  for (const TrackBinding& t : b.tracks) {
    // The buffer holds four floats, enough for a colour, so evaluation stops there.
    const std::size_t n = std::min<std::size_t>(t.track->channels.size(), 4);
    for (std::size_t c = 0; c < n; ++c) values[c] = t.track->channels[c].Evaluate(local);
    t.set(values);
  }
}

void Animator::Advance(float seconds) {
  // With speed at 0 or below nothing moves: no events, no transitions, and a set trigger stays
  // set.
  if (seconds <= 0 || !EnsureBound()) return;
  const AnimatorState& state = bound_->states[state_];
  const double from = time_;
  time_ += static_cast<double>(seconds) * state.speed;
  const unsigned entry = entries_;
  // Held here: an event may hand the animator another controller, releasing this one.
  const std::shared_ptr<const AnimationClip> clip = state.clip;
  // The span includes from and excludes time_, so consecutive steps neither skip nor repeat an
  // event. In a looping clip of 1 second, a step from 0.95 to 1.05 fires the event at 0.97 and
  // then the one at 0.02, which falls at 1.02. Returning false drops the remaining events once one
  // has switched the state.
  clip->EventsBetween(from, time_, [&](const AnimationEvent& e) {
    Fire(e);
    return entries_ == entry;
  });
  if (entries_ != entry) return;  // an event switched the state; that entry showed the new one
  // Transitions come after the events, so a parameter set by an event counts in the same step. A
  // transition taken has already applied the new state through Enter.
  if (!TryTransitions()) Apply();
}

bool Animator::Passes(const AnimatorTransition& t) const {
  if (t.hasExitTime) {
    // Exit time is measured in clip lengths and time_ is not wrapped: on a 2 second clip, 0.75
    // passes from 1.5 seconds and 2.5 from 5 seconds, even when looping. A clip of no length
    // passes at once.
    const float length = bound_->states[state_].clip->length;
    if (length > 0 && time_ / length < t.exitTime) return false;
  }
  for (const AnimatorCondition& c : t.conditions)
    if (!c.Holds(values_[c.parameter])) return false;
  return true;
}

bool Animator::TryTransitions() {
  auto take = [this](const AnimatorTransition& t) {
    // Only the transition taken uses up its triggers; one that fails leaves them set for a later
    // step.
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == AnimatorConditionMode::Trigger) values_[c.parameter] = 0;
    Enter(t.to);
  };
  for (const AnimatorTransition& t : bound_->anyStateTransitions) {
    // Without this, a condition that stays true would restart the state on every step.
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (Passes(t)) {
      take(t);
      return true;
    }
  }
  for (const AnimatorTransition& t : bound_->states[state_].transitions)
    if (Passes(t)) {
      take(t);
      return true;
    }
  return false;
}

void Animator::Fire(const AnimationEvent& event) {
  // Components are tried in order, and the first with a fitting operation ends the search. On each
  // one, the operation without an argument is preferred to the one taking a string.
  for (const auto& owned : gameObject().components()) {
    Behaviour& b = *owned;
    const TypeInfo* type = Registry::Get().FindByType(typeid(b));
    if (!type) continue;
    if (auto op = type->operations.find(event.function); op != type->operations.end()) {
      world().Guard(b, "animation event", [&] { op->second(b); });
      return;
    }
    auto withString = type->argumentOperations.find(event.function);
    if (withString == type->argumentOperations.end() ||
        withString->second.kind != ArgumentKind::String)
      continue;
    world().Guard(b, "animation event", [&] { withString->second.call(b, event.argument); });
    return;
  }
  ReportOnce("event:" + event.function,
             fmt::format("Animator on '{}': no behaviour on the object has the operation '{}' that "
                         "an event of state "
                         "'{}' calls",
                         gameObject().path(), event.function, bound_->states[state_].name));
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type) {
  // Binds first, so that a value set right after a change of controller lands in the new one's
  // parameters and is not wiped by a later Bind.
  EnsureBound();
  if (!bound_) {
    ReportOnce("controller",
               fmt::format("Animator on '{}' has no controller; parameter '{}' is ignored",
                           gameObject().path(), name));
    return -1;
  }
  const int index = bound_->FindParameter(name);
  if (index < 0) {
    ReportOnce(std::string("param:").append(name),
               fmt::format("Animator on '{}': controller '{}' has no parameter '{}'",
                           gameObject().path(), bound_->assetName(), name));
    return -1;
  }
  const AnimatorParameterType actual = bound_->parameters[index].type;
  // The same key as for an unknown name, so each parameter name is reported at most once. On -1
  // setters do nothing and getters return 0 or false.
  if (actual != type) {
    ReportOnce(
        std::string("param:").append(name),
        fmt::format("Animator on '{}': parameter '{}' of controller '{}' is a {}, used as a {}",
                    gameObject().path(), name, bound_->assetName(), TypeName(actual),
                    TypeName(type)));
    return -1;
  }
  return index;
}

void Animator::ReportOnce(const std::string& key, const std::string& message) {
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  Log::Error(message);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = Parameter(name, AnimatorParameterType::Float); i >= 0) values_[i] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = Parameter(name, AnimatorParameterType::Int); i >= 0)
    values_[i] = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
    values_[i] = value ? 1.0f : 0.0f;
}
// The trigger stays set until a transition conditioned on it is taken, ResetTrigger clears it or a
// new controller is bound.
void Animator::SetTrigger(std::string_view name) {
  if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[i] = 0;
}
float Animator::GetFloat(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
bool Animator::GetBool(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i] != 0;
}

void Animator::Play(std::string_view stateName) {
  if (!EnsureBound()) {
    ReportOnce("controller",
               fmt::format("Animator on '{}' has no controller; Play('{}') is ignored",
                           gameObject().path(), stateName));
    return;
  }
  const int state = bound_->FindState(stateName);
  if (state < 0) {
    Log::Error("Animator on '{}': controller '{}' has no state '{}'", gameObject().path(),
               bound_->assetName(), stateName);
    return;
  }
  // Enters without looking at transitions, and restarts the state if it is already playing.
  Enter(state);
}

const std::string& Animator::CurrentStateName() {
  return EnsureBound() ? bound_->states[state_].name : kNoState;
}

// Keeps counting past 1: a 1 second clip played for 2.5 seconds gives 2.5, looping or not. A clip
// of no length counts as finished.
float Animator::NormalizedTime() {
  if (!EnsureBound()) return 0;
  const float length = bound_->states[state_].clip->length;
  return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

}  // namespace engine

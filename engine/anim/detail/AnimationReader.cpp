/*
 * Turns the JSON of animator controllers and clips into engine objects, refusing unknown keys and
 * values that do not fit together. Both entry points build a Reader, which loads and parses the
 * file and then walks the tree from the top. On the way, Scope guards keep the context's pointer
 * at the value being read, so that a failure can say where it happened. LoadContext's Fail does
 * not return, so code after a check relies on what was checked. A clip written inside a controller
 * takes the same path as a clip in its own file, while a clip given by name is loaded through
 * Assets.
 */
#include "engine/anim/detail/AnimationReader.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/FieldReaders.h"
#include "engine/core/data/LoadContext.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {
namespace {

using nlohmann::json;

// States refuses this as a state name, so in a transition's "from" it has one meaning only.
constexpr const char* kAnyState = "AnyState";

// Serves one file. The parsed tree and the context are shared by all the methods, which fill in
// the object they are given or return a finished part.
class Reader {
 public:
  Reader(const std::string& path)
      : text_(std::make_shared<const std::string>(ReadTextFile(path))),
        root_(ParseJson(*text_, path)),
        ctx_(path, text_) {}

  std::shared_ptr<AnimatorController> Controller() {
    auto controller = std::make_shared<AnimatorController>();
    Object(root_, "an animator controller");
    Keys(root_, {"parameters", "states", "defaultState", "transitions"});
    // The order matters: transitions look up parameters and states by name and store their
    // indexes, so both lists must be complete by then. Without a "defaultState" the index stays 0,
    // the first state, which exists because States refuses an empty list.
    if (root_.contains("parameters")) Parameters(*controller);
    States(*controller);
    if (root_.contains("defaultState")) {
      LoadContext::Scope scope(ctx_, "defaultState");
      controller->defaultState = StateIndex(*controller, String(root_["defaultState"]));
    }
    if (root_.contains("transitions")) Transitions(*controller);
    return controller;
  }

  std::shared_ptr<AnimationClip> Clip() { return Clip(root_); }

 private:
  // --- values ---
  template <class T>
  T Read(const json& j) {
    // The FieldReader for the type does the conversion and gets the same context, so its errors
    // are placed like those raised here.
    T value{};
    FieldReader<T>::Read(value, j, ctx_);
    return value;
  }
  float Number(const json& j) { return Read<float>(j); }
  std::string String(const json& j) { return Read<std::string>(j); }
  bool Bool(const json& j) { return Read<bool>(j); }
  void Object(const json& j, const char* what) {
    if (!j.is_object())
      ctx_.Fail(fmt::format("expected {} as an object, got {}", what, JsonKind(j)));
  }
  const json& List(const json& j) {
    if (!j.is_array()) ctx_.Fail(fmt::format("expected a list, got {}", JsonKind(j)));
    return j;
  }
  // Fails on a key outside `allowed`, so that a misspelt key is not silently ignored.
  void Keys(const json& j, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find_if(allowed.begin(), allowed.end(),
                       [&](const char* k) { return it.key() == k; }) != allowed.end())
        continue;
      // Steps into the offending key before failing, so the error points at the key itself and not
      // just at the object around it.
      LoadContext::Scope scope(ctx_, it.key());
      std::string names;
      for (const char* k : allowed) names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", k);
      ctx_.Fail(fmt::format("unknown key \"{}\" (expected {})", it.key(), names));
    }
  }
  // Callers have already stepped into `key`; a missing key is reported at the object lacking it.
  const json& Required(const json& j, const char* key) {
    if (j.contains(key)) return j[key];
    // For a missing "name" in the third state, the pointer "/states/2/name" is cut back to
    // "/states/2". When the caller has not stepped in, as with "states" and "clip", the ending
    // does not match and the pointer is left as it is.
    const std::string inside = std::string("/") + key;
    std::string& at = ctx_.pointer;
    if (at.size() >= inside.size() &&
        at.compare(at.size() - inside.size(), inside.size(), inside) == 0)
      at.resize(at.size() - inside.size());
    ctx_.Fail(fmt::format("missing \"{}\"", key));
  }
  template <class F>
  void Each(const json& list, const char* key, F&& read) {
    // Steps into the key and then into each index, so an element's errors read like "/tracks/0".
    // The callback runs in list order, which the duplicate and key-time checks depend on.
    LoadContext::Scope scope(ctx_, key);
    List(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope item(ctx_, std::to_string(i));
      read(list[i]);
    }
  }
  template <std::size_t N>
  int Choice(const json& j, const char* what, const char* const (&names)[N]) {
    // Returns the position in the list, which callers cast straight to an enum. The names must
    // therefore stand in the enum's declaration order, and a new enumerator needs its name at the
    // same place.
    const std::string s = String(j);
    for (std::size_t i = 0; i < N; ++i)
      if (s == names[i]) return static_cast<int>(i);
    std::string list;
    for (const char* n : names) list += fmt::format("{}{}", list.empty() ? "" : ", ", n);
    ctx_.Fail(fmt::format("unknown {} '{}' (expected one of {})", what, s, list));
  }

  // --- controller ---
  void Parameters(AnimatorController& c) {
    static const char* const kTypes[] = {"Float", "Int", "Bool", "Trigger"};
    Each(root_["parameters"], "parameters", [&](const json& p) {
      Object(p, "a parameter");
      Keys(p, {"name", "type", "default"});
      AnimatorParameter param;
      {
        LoadContext::Scope scope(ctx_, "name");
        param.name = String(Required(p, "name"));
        // The parameter is added only at the end of the callback, so this finds earlier entries
        // and not the one being read.
        if (c.FindParameter(param.name) >= 0)
          ctx_.Fail(fmt::format("parameter '{}' is declared twice", param.name));
      }
      {
        // The type is read before the default because it decides how the default is parsed. Every
        // kind ends up as a float, a Bool's true as 1.
        LoadContext::Scope scope(ctx_, "type");
        param.type = static_cast<AnimatorParameterType>(
            Choice(Required(p, "type"), "parameter type", kTypes));
      }
      if (p.contains("default")) {
        LoadContext::Scope scope(ctx_, "default");
        const json& d = p["default"];
        switch (param.type) {
          case AnimatorParameterType::Float:
            param.defaultValue = Number(d);
            break;
          case AnimatorParameterType::Int:
            param.defaultValue = static_cast<float>(Read<int>(d));
            break;
          case AnimatorParameterType::Bool:
            param.defaultValue = Bool(d) ? 1.0f : 0.0f;
            break;
          case AnimatorParameterType::Trigger:
            ctx_.Fail("a trigger has no default: it starts unset");
        }
      }
      c.parameters.push_back(std::move(param));
    });
  }

  void States(AnimatorController& c) {
    const json& states = Required(root_, "states");
    Each(states, "states", [&](const json& s) {
      Object(s, "a state");
      Keys(s, {"name", "clip", "speed"});
      AnimatorState state;
      {
        LoadContext::Scope scope(ctx_, "name");
        state.name = String(Required(s, "name"));
        if (state.name == kAnyState)
          ctx_.Fail(fmt::format("'{}' is reserved for transitions from any state", kAnyState));
        if (c.FindState(state.name) >= 0)
          ctx_.Fail(fmt::format("state '{}' is declared twice", state.name));
      }
      if (s.contains("speed")) {
        LoadContext::Scope scope(ctx_, "speed");
        state.speed = Number(s["speed"]);
        // A speed of 0 is accepted; it holds the state at its current time.
        if (state.speed < 0) ctx_.Fail("a state's speed cannot be negative");
      }
      // Fetched before stepping into "clip", so that the scope below can last to the end of the
      // callback and cover the whole clip.
      const json& clip = Required(s, "clip");
      LoadContext::Scope scope(ctx_, "clip");
      // A string names a clip asset of its own, while an object is a clip written in place and
      // read with this file's context. Clips written in place get no asset name, since only
      // ReadClip sets one.
      state.clip = clip.is_string() ? NamedClip(clip.get<std::string>()) : Clip(clip);
      c.states.push_back(std::move(state));
    });
    if (c.states.empty()) ctx_.Fail("an animator controller needs at least one state");
  }

  std::shared_ptr<const AnimationClip> NamedClip(const std::string& name) {
    try {
      return Assets::Get().Load<AnimationClip>(name);
    } catch (const std::exception& e) {
      // Reports the load error again at the place in this file that refers to the clip, keeping
      // the original message. Otherwise nothing would tell which controller asked for it.
      ctx_.Fail(fmt::format("clip '{}': {}", name, e.what()));
    }
  }

  int StateIndex(const AnimatorController& c, const std::string& name) {
    const int index = c.FindState(name);
    if (index < 0) ctx_.Fail(fmt::format("no state named '{}'", name));
    return index;
  }

  void Transitions(AnimatorController& c) {
    Each(root_["transitions"], "transitions", [&](const json& t) {
      Object(t, "a transition");
      Keys(t, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
      AnimatorTransition transition;
      std::string from;
      {
        LoadContext::Scope scope(ctx_, "from");
        from = String(Required(t, "from"));
        // Called for its check alone. The FindState at the end of the callback can then index the
        // state list without testing for -1.
        if (from != kAnyState) StateIndex(c, from);
      }
      {
        LoadContext::Scope scope(ctx_, "to");
        transition.to = StateIndex(c, String(Required(t, "to")));
      }
      if (t.contains("exitTime")) {
        LoadContext::Scope scope(ctx_, "exitTime");
        transition.hasExitTime = true;
        transition.exitTime = Number(t["exitTime"]);
        if (transition.exitTime < 0) ctx_.Fail("an exit time cannot be negative");
      }
      if (t.contains("duration")) {
        LoadContext::Scope scope(ctx_, "duration");
        // The key is accepted only with the value 0 and is not stored, as a transition has no
        // length.
        if (Number(t["duration"]) != 0)
          ctx_.Fail("transitions switch at once: the duration must be 0");
      }
      if (t.contains("canTransitionToSelf")) {
        LoadContext::Scope scope(ctx_, "canTransitionToSelf");
        // A state's own transition may still name that state in "to"; only the flag is refused
        // here.
        if (from != kAnyState)
          ctx_.Fail("only a transition from AnyState can lead back to its own state");
        transition.canTransitionToSelf = Bool(t["canTransitionToSelf"]);
      }
      if (t.contains("conditions"))
        Each(t["conditions"], "conditions",
             [&](const json& j) { transition.conditions.push_back(Condition(c, j)); });
      // An empty condition list holds trivially, so without an exit time such a transition would
      // fire at the first try.
      if (transition.conditions.empty() && !transition.hasExitTime)
        ctx_.Fail("a transition needs a condition or an exit time");
      // Appending keeps the file order within each list, and that order decides which transition
      // wins when several could fire.
      if (from == kAnyState)
        c.anyStateTransitions.push_back(std::move(transition));
      else
        c.states[c.FindState(from)].transitions.push_back(std::move(transition));
    });
  }

  AnimatorCondition Condition(const AnimatorController& c, const json& j) {
    static const char* const kModes[] = {"Greater", "Less",  "Equals", "NotEqual",
                                         "True",    "False", "Trigger"};
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    Object(j, "a condition");
    Keys(j, {"parameter", "mode", "threshold"});
    AnimatorCondition condition;
    T type;
    {
      LoadContext::Scope scope(ctx_, "parameter");
      const std::string name = String(Required(j, "parameter"));
      // Stored as an index, so the parameter list must not be reordered once conditions have been
      // read.
      condition.parameter = c.FindParameter(name);
      if (condition.parameter < 0) ctx_.Fail(fmt::format("no parameter named '{}'", name));
      type = c.parameters[condition.parameter].type;
    }
    // The mode may be left out where there is an obvious one: a Bool then tests for True and a
    // Trigger for being set. Numbers have no such default.
    if (j.contains("mode")) {
      LoadContext::Scope scope(ctx_, "mode");
      condition.mode = static_cast<M>(Choice(j["mode"], "condition mode", kModes));
    } else if (type == T::Bool || type == T::Trigger) {
      condition.mode = type == T::Bool ? M::True : M::Trigger;
    } else {
      ctx_.Fail("a condition on a number needs a \"mode\"");
    }
    const M m = condition.mode;
    // Float takes Greater and Less, Int also Equals and NotEqual, Bool True and False, and Trigger
    // just Trigger. An explicit mode is checked here too, so "True" on an Int fails.
    const bool fits = type == T::Float ? m == M::Greater || m == M::Less
                      : type == T::Int
                          ? m == M::Greater || m == M::Less || m == M::Equals || m == M::NotEqual
                      : type == T::Bool ? m == M::True || m == M::False
                                        : m == M::Trigger;
    if (!fits) {
      static const char* const kTypes[] = {"Float", "Int", "Bool", "Trigger"};
      LoadContext::Scope scope(ctx_, "mode");
      ctx_.Fail(fmt::format("mode {} does not apply to the {} parameter '{}'",
                            kModes[static_cast<int>(m)], kTypes[static_cast<int>(type)],
                            c.parameters[condition.parameter].name));
    }
    // A threshold is required by exactly the modes that use it and refused for the rest, so one
    // that would have no effect does not go unnoticed.
    const bool compares = m == M::Greater || m == M::Less || m == M::Equals || m == M::NotEqual;
    if (compares) {
      LoadContext::Scope scope(ctx_, "threshold");
      condition.threshold = Number(Required(j, "threshold"));
    } else if (j.contains("threshold")) {
      LoadContext::Scope scope(ctx_, "threshold");
      ctx_.Fail("only Greater, Less, Equals and NotEqual compare with a threshold");
    }
    return condition;
  }

  // --- clip ---
  std::shared_ptr<AnimationClip> Clip(const json& j) {
    auto clip = std::make_shared<AnimationClip>();
    Object(j, "a clip");
    Keys(j,
         {"frames", "frameTag", "frameRate", "loop", "spritePath", "length", "tracks", "events"});
    // Frames come first because the frame rate check looks at frameEnds, and the length comes
    // after frames, tracks and events because its default is derived from all three.
    if (j.contains("frames")) {
      LoadContext::Scope scope(ctx_, "frames");
      clip->frames = Read<std::vector<std::string>>(j["frames"]);
    }
    if (j.contains("frameTag")) {
      LoadContext::Scope scope(ctx_, "frameTag");
      if (j.contains("frames")) ctx_.Fail("a clip takes \"frames\" or a \"frameTag\", not both");
      FramesOfTag(String(j["frameTag"]), *clip);
    }
    if (j.contains("frameRate")) {
      LoadContext::Scope scope(ctx_, "frameRate");
      clip->frameRate = Number(j["frameRate"]);
      if (clip->frameRate <= 0) ctx_.Fail("the frame rate must be above 0");
      // frameEnds is filled only by a tag whose frames all have durations. A rate would have no
      // effect there, but it is allowed for a tag without full timing.
      if (!clip->frameEnds.empty()) ctx_.Fail("the frame tag's frames keep the atlas's durations");
    }
    if (j.contains("loop")) {
      LoadContext::Scope scope(ctx_, "loop");
      clip->loop = Bool(j["loop"]);
    }
    if (j.contains("spritePath")) {
      LoadContext::Scope scope(ctx_, "spritePath");
      clip->spritePath = String(j["spritePath"]);
    }
    // The default length is the latest of the last frame's end, the last key and the last event.
    // Six frames at 12 per second give 0.5 s; a key at 0.8 s then raises it to 0.8. Without frames
    // it starts from 0.
    float longest = clip->frameEnds.empty()
                        ? static_cast<float>(clip->frames.size()) / clip->frameRate
                        : clip->frameEnds.back();
    if (j.contains("tracks"))
      Each(j["tracks"], "tracks", [&](const json& t) {
        clip->tracks.push_back(Track(t));
        // A curve may have no keys, and back() on an empty list would be undefined, hence the
        // length test.
        for (const AnimationCurve& curve : clip->tracks.back().channels)
          if (curve.length() > 0) longest = std::max(longest, curve.keys().back().time);
      });
    if (j.contains("events"))
      Each(j["events"], "events", [&](const json& e) {
        Object(e, "an event");
        Keys(e, {"time", "function", "string"});
        AnimationEvent event;
        {
          LoadContext::Scope scope(ctx_, "time");
          event.time = Number(Required(e, "time"));
          if (event.time < 0) ctx_.Fail("an event's time cannot be negative");
        }
        if (e.contains("string")) {
          LoadContext::Scope scope(ctx_, "string");
          event.argument = String(e["string"]);
        }
        LoadContext::Scope scope(ctx_, "function");
        event.function = String(Required(e, "function"));
        if (event.function.empty()) ctx_.Fail("an event needs the name of an operation");
        longest = std::max(longest, event.time);
        clip->events.push_back(std::move(event));
      });
    clip->length = longest;
    if (j.contains("length")) {
      LoadContext::Scope scope(ctx_, "length");
      // An explicit length replaces the derived one and may be shorter than the frames or tracks,
      // but not than the events: with length 1.5, a key at 2 s is accepted and an event at 1.8 s
      // fails.
      clip->length = Number(j["length"]);
      if (clip->length < 0) ctx_.Fail("a clip's length cannot be negative");
      for (const AnimationEvent& e : clip->events)
        if (e.time > clip->length)
          ctx_.Fail(
              fmt::format("event '{}' at {} s lies beyond the clip's length", e.function, e.time));
    }
    // Puts the events in time order whatever order the file has. The stable sort keeps events at
    // the same time in file order.
    std::stable_sort(
        clip->events.begin(), clip->events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
  }

  // "sheet/tag": the frames an atlas's tag names, with the atlas's durations when it gives them
  // all (else the clip's frame rate).
  void FramesOfTag(const std::string& reference, AnimationClip& clip) {
    // Splits at the first slash: "hero/run" gives sheet "hero" and tag "run". An empty half is
    // refused, as in "/run" or "hero/".
    const auto slash = reference.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == reference.size())
      ctx_.Fail(fmt::format("'{}' must read \"sheet/tag\"", reference));
    const std::string sheet = reference.substr(0, slash), name = reference.substr(slash + 1);
    // The atlas lives only for this call; the clip takes copies of the frame names and times and
    // keeps no pointer into it.
    SpriteAtlas atlas;
    try {
      atlas = SpriteAtlas::ReadFile(Assets::Get().PathOf("sprites", sheet + ".json"));
    } catch (const std::runtime_error& e) {
      ctx_.Fail(e.what());
    }
    const AtlasTag* tag = atlas.FindTag(name);
    if (!tag) ctx_.Fail(fmt::format("the atlas '{}' has no frame tag '{}'", sheet, name));
    // frameEnds holds running sums, so durations of 0.1, 0.2 and 0.1 s give ends at 0.1, 0.3 and
    // 0.4. One frame without a duration makes the sums useless, so all are cleared and the frame
    // rate applies to the whole clip.
    float end = 0;
    bool timed = true;
    for (int i : tag->frames) {
      const AtlasFrame& f = atlas.frames[i];
      clip.frames.push_back(sheet + "/" + f.name);
      timed = timed && f.duration > 0;
      clip.frameEnds.push_back(end += f.duration);
    }
    if (!timed) clip.frameEnds.clear();
  }

  PropertyTrack Track(const json& j) {
    Object(j, "a property track");
    Keys(j, {"property", "path", "keys", "curves"});
    PropertyTrack track;
    {
      LoadContext::Scope scope(ctx_, "property");
      track.property = String(Required(j, "property"));
      // The property is resolved first because its channel count decides how many curves, or
      // values per key, the track must have.
      track.target = AnimatedProperty::Find(track.property);
      if (!track.target) ctx_.Fail(fmt::format("unknown animated property '{}'", track.property));
    }
    if (j.contains("path")) {
      LoadContext::Scope scope(ctx_, "path");
      track.path = String(j["path"]);
    }
    const int channels = track.target->channels();
    // Equal answers mean that both are present or both are missing, and either case is an error.
    if (j.contains("keys") == j.contains("curves"))
      ctx_.Fail("a track needs either \"keys\" or \"curves\"");
    if (j.contains("curves")) {
      LoadContext::Scope scope(ctx_, "curves");
      track.channels = Read<std::vector<AnimationCurve>>(j["curves"]);
      if (static_cast<int>(track.channels.size()) != channels)
        ctx_.Fail(fmt::format("'{}' has {} channels, got {} curves", track.property, channels,
                              track.channels.size()));
      return track;
    }
    // Turns the file's keys into one key list per channel: on a two-channel property, a key at 0.5
    // with value [3, 4] adds 3 to the first list and 4 to the second. All lists grow together, so
    // keys[0] can stand for the rest in the checks, given at least one channel.
    std::vector<std::vector<Keyframe>> keys(channels);
    Each(j["keys"], "keys", [&](const json& k) {
      Object(k, "a key");
      Keys(k, {"time", "value"});
      float time;
      {
        LoadContext::Scope scope(ctx_, "time");
        time = Number(Required(k, "time"));
        // Times must be strictly increasing, which also keeps the slope division below from
        // dividing by zero.
        if (!keys[0].empty() && time <= keys[0].back().time) ctx_.Fail("key times must increase");
      }
      LoadContext::Scope scope(ctx_, "value");
      const json& value = Required(k, "value");
      // A bare number counts as a list of one, so a single-channel property takes 2.5 as well as
      // [2.5].
      const std::vector<float> values =
          value.is_array() ? Read<std::vector<float>>(value) : std::vector<float>{Number(value)};
      if (static_cast<int>(values.size()) != channels)
        ctx_.Fail(fmt::format("'{}' has {} channels, got {} values", track.property, channels,
                              values.size()));
      for (int c = 0; c < channels; ++c) keys[c].push_back({time, values[c], 0, 0});
    });
    if (keys[0].empty()) ctx_.Fail("a track needs at least one key");
    for (auto& channel : keys) {
      // Tangents along the neighbouring segments make the Hermite curve a straight line between
      // keys.
      for (std::size_t i = 0; i + 1 < channel.size(); ++i) {
        // Keys of value 1 at 0 s and 3 at 0.5 s give a slope of 4. An inner key gets different
        // tangents on its two sides; the outer sides of the first and last key keep 0.
        const float slope =
            (channel[i + 1].value - channel[i].value) / (channel[i + 1].time - channel[i].time);
        channel[i].outTangent = slope;
        channel[i + 1].inTangent = slope;
      }
      track.channels.emplace_back(std::move(channel));
    }
    return track;
  }

  // The declaration order is needed: members are initialised in this order, and both the parse and
  // the context use text_.
  std::shared_ptr<const std::string> text_;
  json root_;
  LoadContext ctx_;
};

}  // namespace

// The Reader is a temporary that goes away once the controller is built. The name is set before
// the object is handed out.
std::shared_ptr<AnimatorController> AnimationReader::ReadController(const std::string& path,
                                                                    const std::string& name) {
  auto controller = Reader(path).Controller();
  controller->SetAssetName(name);
  return controller;
}

std::shared_ptr<AnimationClip> AnimationReader::ReadClip(const std::string& path,
                                                         const std::string& name) {
  auto clip = Reader(path).Clip();
  clip->SetAssetName(name);
  return clip;
}

}  // namespace engine

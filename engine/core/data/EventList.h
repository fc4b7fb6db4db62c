// Calls made by scene data when something happens (a control pressed or released, an animation
// reaching a moment): a list of (target object, operation, optional argument). Each call goes to
// the first component of its target whose registered type has the operation, chosen when the file
// is loaded, so invoking looks nothing up and allocates nothing.
//
// EventList<> passes nothing of its own: an operation taking an argument needs a fixed
// "argument". EventList<bool> passes a bool (a hold control: true on press, false on release),
// which a bool operation without a fixed "argument" receives.
//
// Data: [{"target": "Root/Child", "operation": "Name", "argument": true}, ...]; "targetTag":
// "Player" instead of "target" reaches an object outside the file (a template cannot name objects
// beyond itself), found when first called. An unknown key, a target without a component that has
// the operation, or an argument of the wrong kind is a load error naming the file, the line, the
// object and the field; for a tag target the same problems are logged at the first call.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/data/Registry.h"

namespace engine {

class LoadContext;

struct EventCall {
  Ref<GameObject> target;  // or, for objects outside the file (another template's):
  std::string targetTag;   // the first active object with this tag, found at the first call
  std::string operation;
  OperationArgument argument;                // fixed; none: the value the event passes, if any
  ArgumentKind passed = ArgumentKind::None;  // what the list's event passes

  // Picks the receiver on `object`; the message of what is wrong when it cannot (empty when bound).
  std::string Bind(GameObject& object) const;
  // Calls the operation with the fixed argument, else `passed`. A receiver that is missing or has
  // been destroyed since is logged at error level.
  void Invoke(const OperationArgument& passedValue) const;

 private:
  // Resolved when loaded, or at the first call for a tag.
  mutable Ref<Behaviour> receiver;
  mutable OperationFn plain;
  mutable ArgumentOperation withArgument;
};

void ReadEventCalls(std::vector<EventCall>& out, ArgumentKind passed, const nlohmann::json& j,
                    LoadContext& ctx);
// The calls as data writes them (target or targetTag, operation), for listings of defaults.
nlohmann::json WriteEventCalls(const std::vector<EventCall>& calls);

template <class... Passed>
class EventList {
  static_assert(sizeof...(Passed) <= 1, "an event passes at most one value");

 public:
  std::vector<EventCall> calls;

  void Invoke(Passed... value) const {
    const OperationArgument passed{value...};
    for (const EventCall& call : calls) call.Invoke(passed);
  }
  static constexpr ArgumentKind kPassed = ArgumentKindOf<Passed...>();
};

template <class... Passed>
struct FieldReader<EventList<Passed...>> {
  static void Read(EventList<Passed...>& out, const nlohmann::json& j, LoadContext& ctx) {
    ReadEventCalls(out.calls, EventList<Passed...>::kPassed, j, ctx);
  }
  static nlohmann::json Write(const EventList<Passed...>& v) { return WriteEventCalls(v.calls); }
  static std::string TypeName() {
    return sizeof...(Passed) == 0 ? "event list" : "event list passing a value";
  }
};

}  // namespace engine

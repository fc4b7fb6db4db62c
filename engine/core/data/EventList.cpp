/*
 * Reads lists of calls from data, binds each to a component's operation and invokes it.
 * ReadEventCalls checks the JSON and queues a fixup for each call with an object path, which runs
 * Bind once the object is known. A call by tag stays unbound until Invoke finds the tagged object
 * and binds it then. Bind leaves the receiver and one of two function slots in the call, and
 * Invoke uses just these.
 */
#include "engine/core/data/EventList.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/data/FieldReaders.h"
#include "engine/core/data/LoadContext.h"

namespace engine {
namespace {

// Whole numbers become floats too, so 3 and 3.0 are the same kind of argument. Null, lists and
// objects are refused.
OperationArgument ReadArgument(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  ctx.Fail(std::string("expected an argument that is a bool, a number or a string, got ") +
           JsonKind(j));
}

}  // namespace

// Walks the components in order and settles on the first whose type has the operation. If that one
// wants another kind of argument, the result is an error; later components with the same operation
// are not tried.
std::string EventCall::Bind(GameObject& object) const {
  // Cleared first, so a failed bind leaves no receiver behind and a call by tag searches again at
  // its next invocation.
  receiver = nullptr;
  plain = nullptr;
  withArgument = {};
  const Registry& registry = Registry::Get();
  const ArgumentKind fixed = KindOf(argument);
  for (const auto& component : object.components()) {
    const auto& behaviour = *component;  // typeid of a plain reference: no call inside it
    const TypeInfo* type = registry.FindByType(typeid(behaviour));
    if (!type) continue;
    if (auto op = type->operations.find(operation); op != type->operations.end()) {
      // Only a fixed argument is an error here. A value passed by the event is dropped, so a plain
      // operation in an EventList<bool> runs for true and for false alike.
      if (fixed != ArgumentKind::None)
        return fmt::format("'{}' of {} on '{}' takes no argument, but {} is given", operation,
                           type->name, object.path(), ArgumentKindName(fixed));
      plain = op->second;
    } else if (auto arg = type->argumentOperations.find(operation);
               arg != type->argumentOperations.end()) {
      // The fixed argument hides the passed one, also when checking: a fixed number for a bool
      // operation fails even if the event passes a bool.
      const ArgumentKind given = fixed != ArgumentKind::None ? fixed : passed;
      if (given != arg->second.kind)
        return fmt::format("'{}' of {} on '{}' takes {}, but {}", operation, type->name,
                           object.path(), ArgumentKindName(arg->second.kind),
                           given == ArgumentKind::None
                               ? std::string("no \"argument\" is given")
                               : std::string(ArgumentKindName(given)) + " is given");
      withArgument = arg->second;
    } else {
      continue;
    }
    // Set last, once the argument kind has been accepted, because Invoke takes a receiver as proof
    // that a function slot is filled.
    receiver = Ref<Behaviour>(component.get());
    return {};
  }
  return fmt::format("no component of '{}' has the operation '{}'", object.path(), operation);
}

void EventCall::Invoke(const OperationArgument& passedValue) const {
  // A call by tag looks for its object whenever it has no receiver. A call by path has no such
  // second chance and ends at the error below.
  if (!receiver && !targetTag.empty()) {
    const Ref<GameObject> tagged = World::Current().FindWithTag(targetTag);
    if (!tagged) {
      Log::Error("Event call '{}': no active object is tagged '{}'", operation, targetTag);
      return;
    }
    if (std::string problem = Bind(*tagged); !problem.empty()) {
      Log::Error("Event call '{}' to the object tagged '{}': {}", operation, targetTag, problem);
      return;
    }
  }
  Behaviour* b = receiver.get();
  if (!b) {
    Log::Error("Event call '{}': its receiver is missing or destroyed", operation);
    return;
  }
  b->world().Guard(*b, operation.c_str(), [&] {
    // A successful Bind fills exactly one slot, so an empty plain means that withArgument is set.
    if (plain)
      plain(*b);
    else
      withArgument.call(*b, KindOf(argument) != ArgumentKind::None ? argument : passedValue);
  });
}

void ReadEventCalls(std::vector<EventCall>& out, ArgumentKind passed, const nlohmann::json& j,
                    LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail(std::string("expected a list of calls, got ") + JsonKind(j));
  out.clear();
  out.resize(j.size());  // the fixups below keep pointers into it
  for (std::size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope scope(ctx, std::to_string(i));
    const nlohmann::json& item = j[i];
    if (!item.is_object())
      ctx.Fail(std::string("expected a call {\"target\", \"operation\", \"argument\"}, got ") +
               JsonKind(item));
    for (auto it = item.begin(); it != item.end(); ++it)
      if (it.key() != "target" && it.key() != "targetTag" && it.key() != "operation" &&
          it.key() != "argument")
        ctx.Fail(
            fmt::format("unknown key \"{}\" in a call (expected \"target\", \"targetTag\", "
                        "\"operation\", \"argument\")",
                        it.key()));
    EventCall& call = out[i];
    if (!item.contains("operation")) ctx.Fail("a call needs an \"operation\"");
    {
      LoadContext::Scope at(ctx, "operation");
      FieldReader<std::string>::Read(call.operation, item["operation"], ctx);
      if (call.operation.empty()) ctx.Fail("a call needs the name of an operation");
    }
    if (item.contains("argument")) {
      LoadContext::Scope at(ctx, "argument");
      call.argument = ReadArgument(item["argument"], ctx);
    }
    // Must be set before the fixup runs, as Bind compares it with the kind the operation takes.
    call.passed = passed;
    const bool byPath = item.contains("target") && !item["target"].is_null();
    // Equal means both or neither were given, and both cases are errors. A null "target" counts as
    // not given, so it may stand beside a "targetTag".
    if (byPath == item.contains("targetTag"))
      ctx.Fail(
          fmt::format("the call of '{}' needs either a \"target\" object path or a "
                      "\"targetTag\"",
                      call.operation));
    if (!byPath) {
      LoadContext::Scope at(ctx, "targetTag");
      FieldReader<std::string>::Read(call.targetTag, item["targetTag"], ctx);
      if (call.targetTag.empty()) ctx.Fail("a \"targetTag\" cannot be empty");
      // Nothing can be bound yet: the tag may belong to an object outside this file.
      continue;
    }
    LoadContext::Scope at(ctx, "target");
    // The fixup keeps the address of this element, so the list must not be resized or destroyed
    // before the fixups have run.
    AddObjectFixup(ctx, item["target"], [&call](GameObject* target, const LoadContext& c) {
      call.target = target;
      if (std::string problem = call.Bind(*target); !problem.empty()) c.Fail(problem);
    });
  }
}

nlohmann::json WriteEventCalls(const std::vector<EventCall>& calls) {
  nlohmann::json out = nlohmann::json::array();
  for (const EventCall& call : calls) {
    nlohmann::json item{{"operation", call.operation}};
    // A bound target wins over a tag; a call with neither is written with its operation alone.
    if (call.target)
      item["target"] = call.target->path();
    else if (!call.targetTag.empty())
      item["targetTag"] = call.targetTag;
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace engine

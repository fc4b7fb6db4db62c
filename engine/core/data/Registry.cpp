/*
 * Keeps the process-wide tables of registered types and enums and finds entries by name or by C++
 * type. Add fills both type tables with the same TypeInfo, which the name table owns and the type
 * table only points to. The Find functions return null for an unknown entry, while the Require
 * functions throw KeyError.
 */
#include "engine/core/data/Registry.h"

#include <algorithm>

namespace engine {

ArgumentKind KindOf(const OperationArgument& argument) {
  // Relies on ArgumentKind listing its values in the order of the variant's alternatives: a float
  // sits at index 2, and ArgumentKind::Float is 2. Change the two together.
  return static_cast<ArgumentKind>(argument.index());
}

const char* ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "nothing";
    case ArgumentKind::Bool:
      return "a bool";
    case ArgumentKind::Float:
      return "a number";
    case ArgumentKind::String:
      return "a string";
  }
  return "nothing";
}

Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

// Searches in order, so the first field of that name wins. The pointer leads into `fields` and is
// lost when that list is changed or the type is registered again.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

// Returns the entry for the caller to fill in. Registering a name again resets the existing
// TypeInfo in place, so pointers to it stay valid but its earlier fields and operations are gone.
TypeInfo& Registry::Add(std::string name, std::type_index type) {
  auto& slot = byName_[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  *slot = TypeInfo{};  // registering again (tests do) starts the type afresh
  slot->name = std::move(name);
  slot->type = type;
  byType_[type] = slot.get();
  return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo& Registry::Require(const std::string& name) const {
  if (const TypeInfo* t = Find(name)) return *t;
  throw KeyError("type '" + name + "' is not registered");
}

const TypeInfo* Registry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* Registry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

// Prefers the registered name of a type, then of an enum. Anything else gets its demangled C++
// name without the qualifiers, so "engine::Foo" reads "Foo".
std::string Registry::NameOf(const std::type_info& type) const {
  if (const TypeInfo* t = FindByType(type)) return t->name;
  if (const EnumInfo* e = FindEnum(type)) return e->name;
  std::string name = DemangledName(type);
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

// Throws KeyError for an unknown type as well as for an unknown operation. The returned reference
// points into the type's entry and does not survive registering that type again.
const OperationFn& Registry::RequireOperation(const std::string& typeName,
                                              const std::string& operation) const {
  const TypeInfo& t = Require(typeName);
  auto it = t.operations.find(operation);
  if (it == t.operations.end())
    throw KeyError("type '" + typeName + "' has no operation '" + operation + "'");
  return it->second;
}

std::vector<const TypeInfo*> Registry::Types() const {
  std::vector<const TypeInfo*> types;
  for (const auto& [name, info] : byName_) types.push_back(info.get());
  // Sorting by name makes the listing independent of how the table orders its entries.
  std::sort(types.begin(), types.end(),
            [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return types;
}

std::vector<const EnumInfo*> Registry::Enums() const {
  std::vector<const EnumInfo*> enums;
  for (const auto& [type, info] : enums_) enums.push_back(&info);
  std::sort(enums.begin(), enums.end(),
            [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
  return enums;
}

}  // namespace engine

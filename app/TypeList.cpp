/*
 * Prints the registry as text: first the types, each through PrintType, then the enumerations, one
 * to a line. PrintType builds a default instance, has each field write its value from it as JSON,
 * and lays the rows out in columns. Nothing is kept between calls, and the registry is only read.
 */
#include "app/TypeList.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/data/Registry.h"

namespace app {
namespace {

// A type with both factories is listed as a component, as that is tested first.
const char* KindOf(const engine::TypeInfo& type) {
  if (type.makeComponent) return "component";
  if (type.makeAsset) return "data asset";
  return "record";
}

void PrintType(const engine::TypeInfo& type, std::ostream& out) {
  out << fmt::format("{}  {}  {}\n", type.name, KindOf(type),
                     engine::DemangledName(type.type.name()));
  // Defaults are read from an instance as its constructor leaves it.
  const std::shared_ptr<void> instance = type.makeDefault();
  struct Row {
    std::string name, typeName, value;
  };
  // Rows are collected before any is printed, since the column widths are known only after the
  // last field: names of 1 and 5 letters both take 5 columns.
  std::vector<Row> rows;
  std::size_t nameWidth = 0, typeWidth = 0;
  for (const engine::FieldInfo& f : type.fields) {
    const nlohmann::json value = f.write(instance.get());
    // A record's own entry lists its fields and their defaults.
    rows.push_back({f.name, f.typeName(), value.is_object() ? "{...}" : value.dump()});
    nameWidth = std::max(nameWidth, f.name.size());
    typeWidth = std::max(typeWidth, rows.back().typeName.size());
  }
  for (const Row& r : rows)
    out << fmt::format("  {:<{}}  {:<{}}  {}\n", r.name, nameWidth, r.typeName, typeWidth, r.value);
}

}  // namespace

void PrintTypeList(const engine::Registry& registry, std::ostream& out) {
  out << "Types that scenes, templates and resources name by \"type\" (an object made from a\n"
         "template overrides fields of its components by \"type\", \"Type#1\" the second of a "
         "type);\nfields as name, type, default:\n";
  for (const engine::TypeInfo* type : registry.Types()) {
    out << "\n";
    PrintType(*type, out);
  }
  out << "\nEnumerations (a field takes a member's name):\n\n";
  for (const engine::EnumInfo* e : registry.Enums()) {
    std::string members;
    // The comma goes in front of a member once the text has something in it; the members' values
    // are left out.
    for (const auto& [name, value] : e->values) members += (members.empty() ? "" : ", ") + name;
    out << fmt::format("{}  {}  {}\n", e->name, engine::DemangledName(e->type.name()), members);
  }
}

}  // namespace app

/*
 * Converts JSON values to engine field types and back. The readers check the kind of value first
 * and report a mismatch through LoadContext::Fail, with vectors, colours and curve keys sharing
 * the helpers for numbers. Enumerations and records are driven by what the registry knows of their
 * type, and assets go through the Assets cache. Object references are not resolved here: they are
 * queued on the context as fixups and applied later.
 */
#include "engine/core/data/FieldReaders.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/data/Registry.h"

namespace engine {

// The article is part of each result, as the callers put it straight after "got". Whole numbers
// are told apart from other numbers because some readers take only the former.
const char* JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "a whole number";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

std::string TypeNameOf(const std::type_info& type) { return Registry::Get().NameOf(type); }

namespace {
float Number(const nlohmann::json& j, LoadContext& ctx, const char* what) {
  if (!j.is_number()) ctx.Fail(fmt::format("expected a number for {}, got {}", what, JsonKind(j)));
  return j.get<float>();
}

// Fills out from a list by position or from an object by name. Entries the data leaves out keep
// what the caller put there, so out must hold the defaults beforehand. minCount binds lists only:
// an object may give any subset, even none. names must have maxCount entries.
void ReadFloats(const nlohmann::json& j, LoadContext& ctx, float* out, std::size_t minCount,
                std::size_t maxCount, const char* const* names, const char* kind) {
  if (j.is_array()) {
    if (j.size() < minCount || j.size() > maxCount)
      ctx.Fail(fmt::format("expected {} with {} to {} numbers, got {}", kind, minCount, maxCount,
                           j.size()));
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = Number(j[i], ctx, names[i]);
    return;
  }
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::size_t i = 0;
      while (i < maxCount && it.key() != names[i]) ++i;
      // Reaching maxCount means that no name matched, so a misspelt key fails instead of being
      // ignored.
      if (i == maxCount) ctx.Fail(fmt::format("unknown key '{}' in {}", it.key(), kind));
      out[i] = Number(it.value(), ctx, names[i]);
    }
    return;
  }
  ctx.Fail(fmt::format("expected {} as a list of numbers, got {}", kind, JsonKind(j)));
}
}  // namespace

void FieldReader<Vector2>::Read(Vector2& out, const nlohmann::json& j, LoadContext& ctx) {
  static const char* const names[] = {"x", "y"};
  float v[2] = {out.x, out.y};
  ReadFloats(j, ctx, v, 2, 2, names, "a 2D vector");
  out = {v[0], v[1]};
}

void FieldReader<Vector3>::Read(Vector3& out, const nlohmann::json& j, LoadContext& ctx) {
  static const char* const names[] = {"x", "y", "z"};
  // z starts at 0, not at its current value: over (1, 1, 5), {"y": 2} gives (1, 2, 0), and a list
  // of two numbers also resets z.
  float v[3] = {out.x, out.y, 0};
  ReadFloats(j, ctx, v, 2, 3, names, "a vector");
  out = {v[0], v[1], v[2]};
}

void FieldReader<Color>::Read(Color& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Length and digits are checked before any conversion, so std::stoi below sees two hexadecimal
    // digits each time and cannot throw.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) ctx.Fail("expected a colour as \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    auto byte = [&s](std::size_t at) {
      return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there is no
    // fourth pair.
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  static const char* const names[] = {"r", "g", "b", "a"};
  // Alpha starts at 1, whatever the colour had, so leaving it out means opaque; the other channels
  // keep their current values when an object omits them.
  float v[4] = {out.r, out.g, out.b, 1};
  ReadFloats(j, ctx, v, 3, 4, names, "a colour");
  out = {v[0], v[1], v[2], v[3]};
}

nlohmann::json WriteFloat(float value) {
  if (!std::isfinite(value)) return value;  // JSON has no spelling for these; dumps as null
  // Goes through the shortest text that identifies the float: 0.1f is written as 0.1, where a
  // direct widening to double would give 0.10000000149011612.
  return std::stod(fmt::format("{}", value));
}

nlohmann::json FieldReader<Vector2>::Write(const Vector2& v) {
  return {WriteFloat(v.x), WriteFloat(v.y)};
}
nlohmann::json FieldReader<Vector3>::Write(const Vector3& v) {
  return {WriteFloat(v.x), WriteFloat(v.y), WriteFloat(v.z)};
}
nlohmann::json FieldReader<Color>::Write(const Color& v) {
  return {WriteFloat(v.r), WriteFloat(v.g), WriteFloat(v.b), WriteFloat(v.a)};
}

// Takes the mask either as a whole number holding the bits or as a list of layer names. The list
// replaces the old mask, so an empty one selects no layer; names for layers 3 and 5 give 8 | 32 =
// 40.
void FieldReader<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    FieldReader<std::uint32_t>::Read(out.value, j, ctx);
    return;
  }
  if (!j.is_array()) ctx.Fail(std::string("expected a list of layer names, got ") + JsonKind(j));
  out.value = 0;
  for (const auto& name : j) {
    if (!name.is_string()) ctx.Fail(std::string("expected a layer name, got ") + JsonKind(name));
    try {
      out.value |= 1u << LayerMask::NameToLayer(name.get<std::string>());
    } catch (const KeyError& e) {
      ctx.Fail(e.what());
    }
  }
}

nlohmann::json FieldReader<LayerMask>::Write(const LayerMask& v) {
  nlohmann::json names = nlohmann::json::array();
  for (int layer = 0; layer < 32; ++layer) {
    if (!v.Contains(layer)) continue;
    const std::string name = LayerMask::LayerToName(layer);
    // One nameless layer turns the whole result into a number, since the reader does not take a
    // list that mixes names and numbers.
    if (name.empty()) return v.value;  // a layer without a name: only the number says it
    names.push_back(name);
  }
  return names;
}

void FieldReader<AnimationCurve>::Read(AnimationCurve& out, const nlohmann::json& j,
                                       LoadContext& ctx) {
  const nlohmann::json* keys = &j;
  if (j.is_object()) {
    if (!j.contains("keys")) ctx.Fail("a curve needs \"keys\"");
    // The contains check has to come first: indexing a const JSON object with a missing key is
    // undefined.
    keys = &j["keys"];
  }
  if (!keys->is_array())
    ctx.Fail(std::string("expected a curve's keys as a list, got ") + JsonKind(*keys));
  std::vector<Keyframe> frames;
  for (const auto& k : *keys) {
    Keyframe f;
    if (k.is_array()) {
      if (k.size() < 2 || k.size() > 4)
        ctx.Fail("a curve key as a list is [time, value(, inTangent, outTangent)]");
      f.time = Number(k[0], ctx, "time");
      f.value = Number(k[1], ctx, "value");
      // The list order is time, value, in, out, and missing tangents stay 0: [1, 5] is a flat key,
      // and a third number sets only the incoming tangent.
      if (k.size() > 2) f.inTangent = Number(k[2], ctx, "inTangent");
      if (k.size() > 3) f.outTangent = Number(k[3], ctx, "outTangent");
    } else if (k.is_object()) {
      static const char* const names[] = {"time", "value", "inTangent", "outTangent"};
      float v[4] = {0, 0, 0, 0};
      // With a minimum of 0 and zeroed defaults, an object key may omit anything: {"value": 3} is
      // a flat key at time 0.
      ReadFloats(k, ctx, v, 0, 4, names, "a curve key");
      f = {v[0], v[1], v[2], v[3]};
    } else {
      ctx.Fail(std::string("expected a curve key, got ") + JsonKind(k));
    }
    frames.push_back(f);
  }
  // Assigned once all keys have been read, so a bad key leaves the old curve alone. The
  // constructor sorts, so the data may list keys in any order.
  out = AnimationCurve(std::move(frames));
}

nlohmann::json FieldReader<AnimationCurve>::Write(const AnimationCurve& v) {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : v.keys())
    keys.push_back({WriteFloat(k.time), WriteFloat(k.value), WriteFloat(k.inTangent),
                    WriteFloat(k.outTangent)});
  return {{"keys", keys}};
}

// Accepts a member's name or its number. An unregistered enumeration can be given only as a
// number, which is then taken unchecked because there are no members to compare it with.
long long ReadEnumValue(std::type_index type, const nlohmann::json& j, LoadContext& ctx) {
  const EnumInfo* info = Registry::Get().FindEnum(type);
  if (j.is_number_integer()) {
    // A number no member has would leave a state machine without a case for it.
    const long long value = j.get<long long>();
    if (info && std::none_of(info->values.begin(), info->values.end(),
                             [value](const auto& member) { return member.second == value; }))
      ctx.Fail(fmt::format("{} is not a value of {}", value, info->name));
    return value;
  }
  if (!info) ctx.Fail("enumeration is not registered, give its value as a number");
  if (!j.is_string())
    ctx.Fail(fmt::format("expected a name of {}, got {}", info->name, JsonKind(j)));
  const std::string name = j.get<std::string>();
  std::string known;
  for (const auto& [n, v] : info->values) {
    if (n == name) return v;
    // The names passed over are gathered during the search, so the failure below can list them
    // all.
    known += (known.empty() ? "" : ", ") + n;
  }
  ctx.Fail(fmt::format("'{}' is not a {} (one of: {})", name, info->name, known));
}

// Writes the first member name with this value, so of two names for one value the earlier
// registered in the list is used. A value without a name is written as a number.
nlohmann::json WriteEnumValue(std::type_index type, long long value) {
  if (const EnumInfo* info = Registry::Get().FindEnum(type))
    for (const auto& [n, v] : info->values)
      if (v == value) return n;
  return value;
}

// Fills a registered type in place, field by field. Fields absent from the JSON keep their values,
// and an unknown key fails.
void ReadRecord(std::type_index type, void* object, const nlohmann::json& j, LoadContext& ctx) {
  const TypeInfo* info = Registry::Get().FindByType(type);
  if (!info) ctx.Fail("this field's type cannot be read from data");
  if (!j.is_object())
    ctx.Fail(fmt::format("expected an object ({}), got {}", info->name, JsonKind(j)));
  const std::string outer = ctx.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    LoadContext::Scope scope(ctx, it.key());
    // Built from the saved outer name, not from ctx.field, which the previous round changed: after
    // "a.x" comes "a.y", not "a.x.y". The original name is put back after the loop for the caller.
    ctx.field = outer + "." + it.key();
    const FieldInfo* f = info->FindField(it.key());
    if (!f) ctx.Fail(fmt::format("{} has no field '{}'", info->name, it.key()));
    f->read(object, it.value(), ctx);
  }
  ctx.field = outer;
}

nlohmann::json WriteRecord(std::type_index type, const void* object) {
  const TypeInfo* info = Registry::Get().FindByType(type);
  // An unregistered type yields null here, whereas ReadRecord fails for it.
  if (!info) return nullptr;
  nlohmann::json out = nlohmann::json::object();
  for (const FieldInfo& f : info->fields) out[f.name] = f.write(object);
  return out;
}

// Null clears the reference. LoadAny does not check the class of what it returns, so the caller
// still has to cast out to the type it wants.
void ReadAssetByName(std::type_index type, std::shared_ptr<Asset>& out, const nlohmann::json& j,
                     LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail(std::string("expected an asset name, got ") + JsonKind(j));
  try {
    out = Assets::Get().LoadAny(type, j.get<std::string>());
  } catch (const std::exception& e) {
    ctx.Fail(e.what());
  }
}

void FailBelow(const nlohmann::json& j, double least, LoadContext& ctx) {
  ctx.Fail(fmt::format("{} is below {}, the least this field takes", j.dump(), least));
}

// The bounds differ in signedness so that the limits of signed and of unsigned 64-bit fields both
// fit.
void FailOutOfRange(const nlohmann::json& j, long long low, unsigned long long high,
                    LoadContext& ctx) {
  ctx.Fail(fmt::format("{} is out of range: this field holds {}..{}", j.dump(), low, high));
}

// Splits "Root/Child#2" into the path "Root/Child" and index 2. Without a '#' the path comes back
// whole with index 0. The last '#' counts, and what follows it must be digits, so "Root#" fails.
std::string SplitComponentIndex(const std::string& path, std::size_t& index, LoadContext& ctx) {
  index = 0;
  const std::size_t mark = path.rfind('#');
  if (mark == std::string::npos) return path;
  const std::string digits = path.substr(mark + 1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
      digits.size() > 4)
    ctx.Fail("reference '" + path + "': expected a component number after '#'");
  // At most four digits get this far, so the value is no more than 9999 and the conversion cannot
  // overflow.
  index = std::stoul(digits);
  return path.substr(0, mark);
}

void AddObjectFixup(LoadContext& ctx, const nlohmann::json& j,
                    std::function<void(GameObject*, const LoadContext&)> apply) {
  // A null reference queues nothing: apply never runs, and whatever it would have set stays as it
  // is.
  if (j.is_null()) return;
  if (!j.is_string())
    ctx.Fail(std::string("expected an object path \"Root/Child\", got ") + JsonKind(j));
  AddObjectFixup(ctx, j.get<std::string>(), std::move(apply));
}

// Apply is kept by the context and runs after this returns, so anything it captures by reference
// must live until then.
void AddObjectFixup(LoadContext& ctx, std::string path,
                    std::function<void(GameObject*, const LoadContext&)> apply) {
  ctx.AddFixup(std::move(path), std::move(apply));
}

}  // namespace engine

// How each kind of field value is read from JSON, written back (Write) and named (TypeName). A
// value of the wrong kind fails through the context, which names the file, line, object and field.
//   numbers, bools, strings; enums by name (or number); Vector2/3 as [x, y(, z)] or {"x":..};
//   Color as [r, g, b(, a)] or "#rrggbb(aa)"; LayerMask as a list of layer names;
//   AnimationCurve as {"keys": [{"time", "value", "inTangent", "outTangent"}]} or [[t, v], ...];
//   lists as arrays; records as objects; Ref<GameObject> / Ref<Component> as a path "Root/Child"
//   inside the same file (null for none; "Root/Child#1" for a second component of the type);
//   AssetRef<T> as the asset's name.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/data/AnimationCurve.h"
#include "engine/core/data/Asset.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/LayerMask.h"
#include "engine/core/data/LoadContext.h"
#include "engine/core/data/TypeName.h"

namespace engine {

const char* JsonKind(const nlohmann::json& j);
long long ReadEnumValue(std::type_index type, const nlohmann::json& j, LoadContext& ctx);
void ReadRecord(std::type_index type, void* object, const nlohmann::json& j, LoadContext& ctx);
// A float as its shortest text reads (0.3, not 0.30000001192092896).
nlohmann::json WriteFloat(float value);
nlohmann::json WriteEnumValue(std::type_index type, long long value);  // the name, else the number
nlohmann::json WriteRecord(std::type_index type, const void* object);
void ReadAssetByName(std::type_index type, std::shared_ptr<Asset>& out, const nlohmann::json& j,
                     LoadContext& ctx);
// "<value> is below <least>, the least this field takes".
[[noreturn]] void FailBelow(const nlohmann::json& j, double least, LoadContext& ctx);
// "<value> is out of range: this field holds <low>..<high>".
[[noreturn]] void FailOutOfRange(const nlohmann::json& j, long long low, unsigned long long high,
                                 LoadContext& ctx);

template <class T, class = void>
struct FieldReader {
  // Anything not listed below is a registered record (a plain struct with registered fields).
  static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(ReadEnumValue(typeid(T), j, ctx));
    } else {
      ReadRecord(typeid(T), &out, j, ctx);
    }
  }
  static nlohmann::json Write(const T& v) {
    if constexpr (std::is_enum_v<T>) {
      return WriteEnumValue(typeid(T), static_cast<long long>(v));
    } else {
      return WriteRecord(typeid(T), &v);
    }
  }
  static std::string TypeName() { return TypeNameOf(typeid(T)); }
};

// Kinds whose JSON form is the value itself.
template <class T>
struct PlainFieldWriter {
  static nlohmann::json Write(const T& v) { return v; }
};

template <>
struct FieldReader<bool> : PlainFieldWriter<bool> {
  static std::string TypeName() { return "bool"; }
  static void Read(bool& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, got ") + JsonKind(j));
    out = j.get<bool>();
  }
};

template <class T>
struct FieldReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainFieldWriter<T> {
  static std::string TypeName() { return "int"; }
  // A number the field cannot hold is refused rather than wrapped (2^32 + 100 is not 100).
  static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer())
      ctx.Fail(std::string("expected a whole number, got ") + JsonKind(j));
    constexpr auto kLow = std::numeric_limits<T>::min();
    constexpr auto kHigh = std::numeric_limits<T>::max();
    const bool fits =
        j.is_number_unsigned() || j.get<std::int64_t>() >= 0
            ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(kHigh)
            : std::is_signed_v<T> && j.get<std::int64_t>() >= static_cast<std::int64_t>(kLow);
    if (!fits)
      FailOutOfRange(j, static_cast<long long>(kLow), static_cast<unsigned long long>(kHigh), ctx);
    out = j.get<T>();
  }
};

template <class T>
struct FieldReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static nlohmann::json Write(T v) { return WriteFloat(static_cast<float>(v)); }
  static std::string TypeName() { return "float"; }
  static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + JsonKind(j));
    out = j.get<T>();
  }
};

template <>
struct FieldReader<std::string> : PlainFieldWriter<std::string> {
  static std::string TypeName() { return "string"; }
  static void Read(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + JsonKind(j));
    out = j.get<std::string>();
  }
};

template <>
struct FieldReader<Vector2> {
  static void Read(Vector2& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const Vector2& v);
  static std::string TypeName() { return "Vector2"; }
};
template <>
struct FieldReader<Vector3> {
  static void Read(Vector3& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const Vector3& v);
  static std::string TypeName() { return "Vector3"; }
};
template <>
struct FieldReader<Color> {
  static void Read(Color& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const Color& v);
  static std::string TypeName() { return "Color"; }
};
template <>
struct FieldReader<LayerMask> {
  static void Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const LayerMask& v);
  static std::string TypeName() { return "LayerMask"; }
};
template <>
struct FieldReader<AnimationCurve> {
  static void Read(AnimationCurve& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimationCurve& v);
  static std::string TypeName() { return "AnimationCurve"; }
};

template <class T>
struct FieldReader<std::vector<T>> {
  static void Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail(std::string("expected a list, got ") + JsonKind(j));
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope scope(ctx, std::to_string(i));
      FieldReader<T>::Read(out[i], j[i], ctx);
    }
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& item : v) out.push_back(FieldReader<T>::Write(item));
    return out;
  }
  static std::string TypeName() { return "list of " + FieldReader<T>::TypeName(); }
};

// References to objects and components are resolved once the whole file is built. A null `j`
// names nothing; anything but a string is an error.
void AddObjectFixup(LoadContext& ctx, const nlohmann::json& j,
                    std::function<void(GameObject*, const LoadContext&)> apply);
void AddObjectFixup(LoadContext& ctx, std::string path,
                    std::function<void(GameObject*, const LoadContext&)> apply);

template <>
struct FieldReader<Ref<GameObject>> {
  static void Read(Ref<GameObject>& out, const nlohmann::json& j, LoadContext& ctx) {
    out = nullptr;
    AddObjectFixup(ctx, j, [&out](GameObject* target, const LoadContext&) { out = target; });
  }
  static nlohmann::json Write(const Ref<GameObject>& v) {
    return v ? nlohmann::json(v->path()) : nlohmann::json();
  }
  static std::string TypeName() { return "path to an object"; }
};

// "Root/Child#1" names the second component of the type on that object (two colliders, say);
// without "#n" the first. Returns the path without the suffix and stores n in `index`.
std::string SplitComponentIndex(const std::string& path, std::size_t& index, LoadContext& ctx);

template <class T>
struct FieldReader<Ref<T>> {
  static void Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    out = nullptr;
    if (!j.is_string()) {  // null names nothing; the rest is reported there
      AddObjectFixup(ctx, j, nullptr);
      return;
    }
    std::size_t index = 0;
    std::string path = SplitComponentIndex(j.get_ref<const std::string&>(), index, ctx);
    AddObjectFixup(ctx, std::move(path), [&out, index](GameObject* target, const LoadContext& at) {
      std::size_t seen = 0;  // the index-th component of type T, as GetComponents lists them
      for (const auto& c : target->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && seen++ == index) {
          out = Ref<T>(t, c->lifeToken());
          break;
        }
      if (!out)
        at.Fail("object '" + target->path() + "' has no component of type " +
                TypeNameOf(typeid(T)) + (index > 0 ? " #" + std::to_string(index) : ""));
    });
  }
  static nlohmann::json Write(const Ref<T>& v) {
    const auto* b = dynamic_cast<const Behaviour*>(v.get());  // T may be an interface
    return b ? nlohmann::json(b->gameObject().path()) : nlohmann::json();
  }
  static std::string TypeName() { return "path to an object with " + TypeNameOf(typeid(T)); }
};

template <class T>
struct FieldReader<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(std::shared_ptr<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    std::shared_ptr<Asset> any;
    ReadAssetByName(typeid(T), any, j, ctx);
    out = std::dynamic_pointer_cast<T>(any);
    if (any && !out)
      ctx.Fail("asset '" + j.get<std::string>() + "' is not a " + TypeNameOf(typeid(T)));
  }
  static nlohmann::json Write(const std::shared_ptr<T>& v) {
    return v ? nlohmann::json(v->assetName()) : nlohmann::json();
  }
  static std::string TypeName() { return "asset " + TypeNameOf(typeid(T)); }
};

}  // namespace engine

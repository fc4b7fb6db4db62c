// The registry of component types, data-asset types, nested records and enumerations that scenes
// and templates may name: a factory, the designer-set fields (name -> member) in declaration
// order, and the operations callable by name (animation events, button bindings, delayed calls).
// Registration is explicit: each engine module and game folder has one
// Register<Folder>Types(Registry&), listed in app/types/AllTypes.cpp and game/GameTypes.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/data/Asset.h"
#include "engine/core/data/OperationArgument.h"

namespace engine {

class LoadContext;

using FieldReadFn =
    std::function<void(void* object, const nlohmann::json& value, LoadContext& ctx)>;

struct FieldInfo {
  std::string name;
  FieldReadFn read;
  std::function<std::string()> typeName;  // as data writes it: "float", "list of MusicTrack"
  // The value in `object` as a scene would write it (--list-types shows the defaults this way).
  std::function<nlohmann::json(const void* object)> write;
};

using OperationFn = std::function<void(Behaviour&)>;

// An operation taking one argument; `call` is given a value of `kind`.
struct ArgumentOperation {
  ArgumentKind kind = ArgumentKind::None;
  std::function<void(Behaviour&, const OperationArgument&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Behaviour>()> makeComponent;  // component types
  std::function<std::shared_ptr<Asset>()> makeAsset;          // data-asset types
  std::function<void*(void*)> fromBehaviour;                  // Behaviour* -> T* (components)
  std::function<void*(Asset*)> fromAsset;                     // Asset* -> T* (data assets)
  std::function<std::shared_ptr<void>()> makeDefault;         // a T as constructed, any kind
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, OperationFn> operations;
  // Operations taking one argument. A name is either here or in `operations`: registering it
  // again replaces it.
  std::unordered_map<std::string, ArgumentOperation> argumentOperations;
  // Component types: checks a component once its fields are read, while the scene or template
  // loads; rejects it through LoadContext::Fail.
  std::function<void(Behaviour&, LoadContext&)> validate;

  const FieldInfo* FindField(const std::string& field) const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;
  std::type_index type = typeid(void);
};

class Registry {
 public:
  static Registry& Get();

  template <class T>
  class Builder {
   public:
    Builder(Registry& r, TypeInfo& info) : registry_(r), info_(info) {}
    // A designer-set field; M C::* may belong to a base class of T.
    template <class M, class C>
    Builder& Field(std::string name, M C::*member);
    // The field registered last (a number) must be at least `least`: a count or a distance
    // that cannot be negative. A smaller value is a load error naming the field.
    Builder& AtLeast(double least);
    // Fields and operations registered for a base type (by its registered name).
    Builder& Inherit(const std::string& baseName);
    Builder& Operation(std::string name, void (T::*fn)()) {
      info_.argumentOperations.erase(name);
      info_.operations[std::move(name)] = [fn](Behaviour& b) { (dynamic_cast<T&>(b).*fn)(); };
      return *this;
    }
    Builder& Operation(std::string name, void (T::*fn)(bool)) {
      return WithArgument<bool>(std::move(name), ArgumentKind::Bool, fn);
    }
    Builder& Operation(std::string name, void (T::*fn)(float)) {
      return WithArgument<float>(std::move(name), ArgumentKind::Float, fn);
    }
    Builder& Operation(std::string name, void (T::*fn)(const std::string&)) {
      return WithArgument<std::string>(std::move(name), ArgumentKind::String, fn);
    }

    // Runs on each loaded component of T after its fields are read (object references are not
    // resolved yet); `check` rejects bad data with ctx.Fail, which names the file and object.
    Builder& Validate(void (*check)(T&, LoadContext&)) {
      info_.validate = [check](Behaviour& b, LoadContext& ctx) { check(dynamic_cast<T&>(b), ctx); };
      return *this;
    }

   private:
    template <class A, class Fn>
    Builder& WithArgument(std::string name, ArgumentKind kind, Fn fn) {
      info_.operations.erase(name);
      info_.argumentOperations[std::move(name)] = {
          kind, [fn](Behaviour& b, const OperationArgument& argument) {
            (dynamic_cast<T&>(b).*fn)(std::get<A>(argument));
          }};
      return *this;
    }

    Registry& registry_;
    TypeInfo& info_;
  };

  template <class T>
  Builder<T> Component(std::string name) {
    TypeInfo& info = Add<T>(std::move(name));
    info.makeComponent = [] { return std::make_unique<T>(); };
    info.fromBehaviour = [](void* b) -> void* {
      return dynamic_cast<T*>(static_cast<Behaviour*>(b));
    };
    return Builder<T>(*this, info);
  }
  template <class T>
  Builder<T> DataAsset(std::string name) {
    TypeInfo& info = Add<T>(std::move(name));
    info.makeAsset = [] { return std::make_shared<T>(); };
    info.fromAsset = [](void* a) -> void* { return dynamic_cast<T*>(static_cast<Asset*>(a)); };
    return Builder<T>(*this, info);
  }
  // A plain struct read from a JSON object, used as a field of components.
  template <class T>
  Builder<T> Record(std::string name) {
    return Builder<T>(*this, Add<T>(std::move(name)));
  }
  // The one way to register an enumeration: the table of its members and their names, kept next
  // to the enum (kSaveKeyNames in SaveKeys.h) so that code printing the names uses it too.
  template <class E, std::size_t N>
  void Enum(std::string name, const std::array<std::pair<E, std::string_view>, N>& members) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info{std::move(name), {}, typeid(E)};
    for (const auto& [v, n] : members) info.values.emplace_back(n, static_cast<long long>(v));
    enums_[typeid(E)] = std::move(info);
  }

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo& Require(const std::string& name) const;  // throws KeyError
  const TypeInfo* FindByType(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  // The registered name of a type or enumeration (e.g. "PoolManager"), or the C++ name when it is
  // not registered.
  std::string NameOf(const std::type_info& type) const;
  const OperationFn& RequireOperation(const std::string& typeName,
                                      const std::string& operation) const;
  // Everything registered, sorted by name (for --list-types).
  std::vector<const TypeInfo*> Types() const;
  std::vector<const EnumInfo*> Enums() const;

 private:
  template <class T>
  TypeInfo& Add(std::string name) {
    TypeInfo& info = Add(std::move(name), typeid(T));
    info.makeDefault = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    return info;
  }
  TypeInfo& Add(std::string name, std::type_index type);
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
};

}  // namespace engine

#include "engine/core/data/FieldReaders.h"

namespace engine {

template <class T>
template <class M, class C>
Registry::Builder<T>& Registry::Builder<T>::Field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
  info_.fields.push_back({std::move(name),
                          [member](void* object, const nlohmann::json& value, LoadContext& ctx) {
                            T* t = static_cast<T*>(object);
                            FieldReader<M>::Read(static_cast<C*>(t)->*member, value, ctx);
                          },
                          &FieldReader<M>::TypeName,
                          [member](const void* object) {
                            const T* t = static_cast<const T*>(object);
                            return FieldReader<M>::Write(static_cast<const C*>(t)->*member);
                          }});
  return *this;
}

template <class T>
Registry::Builder<T>& Registry::Builder<T>::AtLeast(double least) {
  if (info_.fields.empty())
    throw std::invalid_argument("Registry::Builder::AtLeast: " + info_.name + " has no field yet");
  FieldInfo& f = info_.fields.back();
  f.read = [read = std::move(f.read), least](void* object, const nlohmann::json& value,
                                             LoadContext& ctx) {
    if (value.is_number() && value.get<double>() < least) FailBelow(value, least, ctx);
    read(object, value, ctx);
  };
  return *this;
}

template <class T>
Registry::Builder<T>& Registry::Builder<T>::Inherit(const std::string& baseName) {
  const TypeInfo& base = registry_.Require(baseName);
  for (const FieldInfo& f : base.fields) {
    auto cast = base.fromBehaviour;
    auto read = f.read;
    auto write = f.write;
    // Base readers expect a pointer to the base type; go through the behaviour to get it.
    info_.fields.push_back(
        {f.name,
         [cast, read](void* object, const nlohmann::json& value, LoadContext& ctx) {
           Behaviour* b = static_cast<T*>(object);
           read(cast(b), value, ctx);
         },
         f.typeName,
         [cast, write](const void* object) {
           Behaviour* b = const_cast<T*>(static_cast<const T*>(object));
           return write(cast(b));
         }});
  }
  for (const auto& [n, op] : base.operations) info_.operations.emplace(n, op);
  for (const auto& [n, op] : base.argumentOperations) info_.argumentOperations.emplace(n, op);
  return *this;
}

}  // namespace engine

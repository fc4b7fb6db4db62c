// Base of everything the engine can destroy (scene objects and components), and the weak handle
// that reads as null once the engine has destroyed its target.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Errors.h"

namespace engine {

// Shared by an object and every handle to it; `alive` turns false at the destruction point.
struct LifeToken {
  bool alive = true;
};

std::string DemangledName(const std::type_info& type);
std::string DemangledName(const char* mangled);  // a type_info or type_index name()

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 protected:
  // The destruction point: every handle reads as null from here on.
  void MarkDead() { life_->alive = false; }

 private:
  friend class World;
  std::shared_ptr<LifeToken> life_;
};

// Weak, checked handle. T may be an Object type or an interface implemented by a component; the
// life token then comes from the component that implements it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly like a pointer
  template <class U,
            class = std::enable_if_t<std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>>>
  Ref(U* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}  // NOLINT
  Ref(T* p, std::shared_ptr<LifeToken> life) : ptr_(p), life_(p ? std::move(life) : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.token() : nullptr) {}  // NOLINT

  // The target, or nullptr when missing or destroyed.
  T* get() const { return ptr_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  const std::shared_ptr<LifeToken>& token() const { return life_; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T& Checked() const {
    T* p = get();
    if (!p)
      throw MissingReferenceError("missing or destroyed " + DemangledName(typeid(T)) + " was used");
    return *p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine

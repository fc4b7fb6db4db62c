// The generic part of a pool: instances handed out (`_spawned`, in hand-out order) and instances
// available for reuse (`_despawend`, in return order, reused oldest first). A pool never shrinks
// on its own and has no upper bound: an empty pool grows by one instance per hand-out.
//
// T is a handle that reads as false once its object is gone (engine::Ref); an instance destroyed
// behind the pool's back is dropped instead of being handed out again. Spawn, Despawn and
// DespawnAll hold the pool's re-entrant lock for their whole run, hooks included.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace game {

template <class T>
class PoolBase {
 public:
  virtual ~PoolBase() = default;

  // Empties both lists and records the pool size (no instance is made from it). Throws
  // std::invalid_argument("Pool size invalid") for a negative size.
  void CreatePoolBase(int Amount) {
    if (Amount < 0) throw std::invalid_argument("Pool size invalid");
    _spawned.clear();
    _despawend.clear();
    m_iAmountInstances = Amount;
  }

  // The available instance returned longest ago, else a new one; then OnSpawned.
  T Spawn() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    T instance{};
    while (!instance && !_despawend.empty()) {
      instance = _despawend.front();
      _despawend.pop_front();
    }
    if (!instance) {
      std::erase_if(_spawned, [](const T& t) { return !t; });
      instance = CreateInstance();
    }
    _spawned.push_back(instance);
    OnSpawned(instance);
    return instance;
  }

  // Takes back an instance this pool handed out; anything else (null, already returned, another
  // pool's) is left untouched.
  void Despawn(const T& instance) {
    if (!instance) return;
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = std::find(_spawned.begin(), _spawned.end(), instance);
    if (it == _spawned.end()) return;
    _spawned.erase(it);
    _despawend.push_back(instance);
    OnDespawned(instance);
  }

  void DespawnAll() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (const T& instance : _spawned) {
      if (!instance) continue;
      _despawend.push_back(instance);
      OnDespawned(instance);
    }
    _spawned.clear();
  }

  virtual void DelteAllInternalObjects() {}
  virtual T CreateInstance() { return T{}; }
  virtual void OnSpawned(const T& /*clone*/) {}
  virtual void OnDespawned(const T& /*clone*/) {}

 protected:
  std::vector<T> _spawned;
  std::deque<T> _despawend;
  std::int32_t m_iAmountInstances = 0;

 private:
  std::recursive_mutex lock_;
};

}  // namespace game

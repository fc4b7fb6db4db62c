// Multicast callback. Handlers run in subscription order; subscribing or unsubscribing during a
// raise is safe (a handler added during a raise first runs on the next raise; one removed before
// its turn is skipped). A handler's exception is logged and the next handler still runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

void LogHandlerException(const char* what);

// Removes its handler when destroyed (or on Reset). Movable, not copyable.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}  // NOLINT
  Subscription(Subscription&& o) noexcept : remove_(std::move(o.remove_)) { o.remove_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      remove_ = std::move(o.remove_);
      o.remove_ = nullptr;
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (remove_) {
      auto r = std::move(remove_);
      remove_ = nullptr;
      r();
    }
  }

 private:
  std::function<void()> remove_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Id Add(Handler h) {
    Id id = ++state_->nextId;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(h)), true});
    return id;
  }
  void Remove(Id id) {
    for (auto& e : state_->handlers)
      if (e.id == id && e.live) {
        e.live = false;
        state_->dirty = true;
      }
    Compact();
  }
  // Subscribes and returns a token that unsubscribes when it goes away (safe after the event died).
  [[nodiscard]] Subscription Subscribe(Handler h) {
    Id id = Add(std::move(h));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        for (auto& e : s->handlers)
          if (e.id == id) {
            e.live = false;
            s->dirty = true;
          }
        if (s->raising == 0) CompactState(*s);
      }
    });
  }
  bool HasHandlers() const {
    for (auto& e : state_->handlers)
      if (e.live) return true;
    return false;
  }
  void Clear() {
    for (auto& e : state_->handlers) e.live = false;
    state_->dirty = true;
    Compact();
  }

  void Raise(Args... args) {
    auto keep = state_;  // a handler may destroy the owner of this event
    State& s = *keep;
    s.raising++;
    const std::size_t count = s.handlers.size();
    for (std::size_t i = 0; i < count && i < s.handlers.size(); ++i) {
      if (!s.handlers[i].live) continue;
      auto h = s.handlers[i].fn;  // the vector may grow during the call
      try {
        (*h)(args...);
      } catch (const std::exception& e) {
        LogHandlerException(e.what());
      } catch (...) {
        LogHandlerException("unknown exception");
      }
    }
    s.raising--;
    if (s.raising == 0) CompactState(s);
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> fn;
    bool live;
  };
  struct State {
    std::vector<Entry> handlers;
    Id nextId = 0;
    int raising = 0;
    bool dirty = false;
  };
  static void CompactState(State& s) {
    if (!s.dirty) return;
    std::erase_if(s.handlers, [](const Entry& e) { return !e.live; });
    s.dirty = false;
  }
  void Compact() {
    if (state_->raising == 0) CompactState(*state_);
  }
  std::shared_ptr<State> state_;
};

}  // namespace engine

// Routines: behaviour logic that spans frames, written as C++20 coroutines returning Routine.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);       // game time: frozen while the time scale is 0
//     co_await WaitForSecondsRealtime(1);  // unscaled time
//     co_await NextFrame();
//     co_await WaitForEndOfFrame();        // after drawing (screen capture happens there)
//     co_await WaitUntil([this] { return ready; });
//     co_await Fade();                     // a nested routine: starts now, resumes us when done
//   }
//
// A routine is started by Behaviour::StartCoroutine, runs at once up to its first wait, and then
// belongs to that behaviour: it stops when the behaviour's object is deactivated or destroyed. A
// routine that throws is logged and stops; nothing else is affected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/detail/Coroutine.h"

namespace engine {

class Routine;

enum class WaitKind { None, GameTime, UnscaledTime, NextFrame, EndOfFrame, Condition, Child };

struct RoutinePromise;
using RoutineHandle = coro::coroutine_handle<RoutinePromise>;

// Records what a suspending routine waits for (defined by the world's scheduler).
void RoutineSuspend(RoutineHandle h, WaitKind kind, double seconds = 0);

struct RoutinePromise {
  WaitKind wait = WaitKind::None;
  double until = 0;                                  // for timed waits, on the matching clock
  const std::function<bool()>* condition = nullptr;  // lives in the suspended awaiter
  bool conditionValue = true;                        // resume when condition() == conditionValue
  RoutineHandle child;                               // innermost routine we wait for
  RoutineHandle parent;                              // who waits for us
  std::exception_ptr error;
  bool done = false;
  std::int64_t suspendFrame = 0;  // waits other than end-of-frame resume on a later frame

  Routine get_return_object();
  coro::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(RoutineHandle) noexcept {}
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept {
    done = true;
    return {};
  }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  // Frames are kept for reuse, by size: enemies start a routine at every change of state, and a
  // steady frame of the game allocates nothing. Made in batches as many as are in use, so a new
  // high of routines at once seldom allocates. Per thread; frames over 4 KiB are not kept.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;
};

// Owns its coroutine frame until the scheduler takes it.
class Routine {
 public:
  using promise_type = RoutinePromise;
  Routine() = default;
  explicit Routine(RoutineHandle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  RoutineHandle Release() { return std::exchange(handle_, {}); }
  RoutineHandle handle() const { return handle_; }

  // Awaiting a routine runs it now, up to its first wait; the awaiting routine resumes when it
  // ends.
  struct Awaiter {
    RoutineHandle child;
    bool await_ready() {
      child.resume();
      return child.promise().done;
    }
    void await_suspend(RoutineHandle parent) {
      RoutineSuspend(parent, WaitKind::Child);
      parent.promise().child = child;
      child.promise().parent = parent;
    }
    void await_resume() {
      if (child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() && {
    return Awaiter{handle_};
  }  // frame stays owned by this temporary

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  RoutineHandle handle_;
};

inline Routine RoutinePromise::get_return_object() {
  return Routine(RoutineHandle::from_promise(*this));
}

// Wait for seconds of game time.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const { RoutineSuspend(h, WaitKind::GameTime, seconds); }
  void await_resume() const noexcept {}
};

// Wait for seconds of unscaled time (runs on while the time scale is 0).
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const { RoutineSuspend(h, WaitKind::UnscaledTime, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const { RoutineSuspend(h, WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle h) const { RoutineSuspend(h, WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// Resumes on the first routine step at which the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool expected = true;
  explicit WaitUntil(std::function<bool()> c, bool e = true)
      : condition(std::move(c)), expected(e) {}
  bool await_ready() const { return condition() == expected; }
  void await_suspend(RoutineHandle h) const {
    RoutineSuspend(h, WaitKind::Condition);
    h.promise().condition = &condition;
    h.promise().conditionValue = expected;
  }
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil(std::move(c), false) {}
};

}  // namespace engine

/*
 * Turns queued input events into state that holds still for a frame. Push only queues; Apply, run
 * in the Input stage, clears the previous frame's down and up lists and plays the queue into them
 * and into the held lists, which the getters read. A release that arrives in the same batch as its
 * press can be held back to the next Apply, so that a quick tap is still seen as held for one
 * frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <SDL2/SDL_keyboard.h>

#include "engine/core/World.h"

namespace engine {
namespace {
bool Has(const std::vector<SDL_Keycode>& v, SDL_Keycode k) {
  return std::find(v.begin(), v.end(), k) != v.end();
}
bool HasInt(const std::vector<int>& v, int b) {
  return std::find(v.begin(), v.end(), b) != v.end();
}

using Kind = InputEvent::Kind;

bool IsPointer(Kind k) {
  return k == Kind::PointerDown || k == Kind::PointerUp || k == Kind::PointerMove;
}
bool IsKey(Kind k) { return k == Kind::KeyDown || k == Kind::KeyUp; }
bool IsButton(Kind k) { return k == Kind::ButtonDown || k == Kind::ButtonUp; }

// Both events concern the same key, pad button or pointer.
bool SameControl(const InputEvent& a, const InputEvent& b) {
  if (IsKey(a.kind) && IsKey(b.kind)) return a.key == b.key;
  if (IsButton(a.kind) && IsButton(b.kind)) return a.button == b.button;
  if (IsPointer(a.kind) && IsPointer(b.kind)) return a.pointerId == b.pointerId;
  return false;
}
}  // namespace

// SDL answers SDLK_UNKNOWN for a name it does not recognise.
SDL_Keycode KeyFromName(const std::string& name) { return SDL_GetKeyFromName(name.c_str()); }

Input::Input(World& world) : world_(world) {
  stage_ = world.OnStage(FrameStage::Input, [this] { Apply(); });
  queue_.reserve(16);
  applying_.reserve(16);
  latched_.reserve(8);
  latching_.reserve(8);
  framePointerEvents_.reserve(16);
}

Input& Input::Of(World& world) { return world.Service<Input>(); }

void Input::Push(InputEvent event) { queue_.push_back(std::move(event)); }

// An id not met before gets a new entry, neither down nor pressed.
Input::Pointer& Input::PointerById(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back({id, {}, false, false, false});
  return pointers_.back();
}

void Input::Apply() {
  down_.clear();
  up_.clear();
  buttonsDown_.clear();
  buttonsUp_.clear();
  framePointerEvents_.clear();
  for (auto& p : pointers_) p.pressedThisFrame = p.releasedThisFrame = false;
  // Last frame's held-back ups first: nothing of their control came after them.
  for (const InputEvent& e : latched_) ApplyEvent(e);
  latched_.clear();
  // From here on, an event pushed by the recorder lands in queue_ and waits for the next Apply.
  applying_.swap(queue_);
  queue_.clear();
  for (std::size_t i = 0; i < applying_.size(); ++i) {
    const InputEvent& e = applying_[i];
    // Recorded when taken from the queue. A held-back release is therefore recorded once, in the
    // frame it arrived, and not again when it is applied.
    if (recorder_) recorder_(world_.frame(), e);
    if (Latches(i))
      latching_.push_back(e);
    else
      ApplyEvent(e);
  }
  latched_.swap(latching_);
  applying_.clear();
}

// Tells whether a release must wait a frame. For the batch down A, up A, the up waits: GetKey(A)
// is true this frame and GetKeyUp(A) the next. For down A, up A, down A, the up applies at once,
// because delaying it would put it after the second down and leave A released.
bool Input::Latches(std::size_t index) const {
  const InputEvent& e = applying_[index];
  bool wentDown = false;
  switch (e.kind) {
    case Kind::KeyUp:
      wentDown = Has(down_, e.key);
      break;
    case Kind::ButtonUp:
      wentDown = HasInt(buttonsDown_, e.button);
      break;
    case Kind::PointerUp:
      // pressedThisFrame outlasts a release within the frame, so `down` is needed too: in down,
      // up, up the last one finds the pointer already up and does not wait.
      for (const Pointer& p : pointers_)
        if (p.id == e.pointerId) wentDown = p.pressedThisFrame && p.down;
      break;
    default:
      return false;
  }
  if (!wentDown) return false;
  for (std::size_t j = index + 1; j < applying_.size(); ++j)
    if (SameControl(e, applying_[j])) return false;
  return true;
}

void Input::ApplyEvent(const InputEvent& e) {
  switch (e.kind) {
    case Kind::KeyDown:
      // Repeated downs of a held key add nothing, so GetKeyDown is true only in the frame of the
      // first.
      if (!Has(held_, e.key)) {
        held_.push_back(e.key);
        down_.push_back(e.key);
      }
      break;
    case Kind::KeyUp:
      // A release without a press is dropped.
      if (Has(held_, e.key)) {
        std::erase(held_, e.key);
        up_.push_back(e.key);
      }
      break;
    case Kind::ButtonDown:
      if (!HasInt(buttonsHeld_, e.button)) {
        buttonsHeld_.push_back(e.button);
        buttonsDown_.push_back(e.button);
      }
      break;
    case Kind::ButtonUp:
      if (HasInt(buttonsHeld_, e.button)) {
        std::erase(buttonsHeld_, e.button);
        buttonsUp_.push_back(e.button);
      }
      break;
    case Kind::PointerDown:
    case Kind::PointerUp:
    case Kind::PointerMove: {
      Pointer& p = PointerById(e.pointerId);
      // An event that names a target path leaves the pointer's last position as it was.
      if (e.targetPath.empty()) p.position = e.position;
      if (e.kind == Kind::PointerDown) p.down = p.pressedThisFrame = true;
      if (e.kind == Kind::PointerUp) {
        p.down = false;
        p.releasedThisFrame = true;
      }
      // Kept in the order applied; a held-back release shows up in the next frame's list.
      framePointerEvents_.push_back(e);
      break;
    }
  }
}

bool Input::GetKey(SDL_Keycode key) const { return Has(held_, key); }
bool Input::GetKeyDown(SDL_Keycode key) const { return Has(down_, key); }
bool Input::GetKeyUp(SDL_Keycode key) const { return Has(up_, key); }
bool Input::GetButton(int button) const { return HasInt(buttonsHeld_, button); }
bool Input::GetButtonDown(int button) const { return HasInt(buttonsDown_, button); }
bool Input::GetButtonUp(int button) const { return HasInt(buttonsUp_, button); }

namespace Keyboard {
bool GetKey(SDL_Keycode key) { return Input::Of(World::Current()).GetKey(key); }
bool GetKeyDown(SDL_Keycode key) { return Input::Of(World::Current()).GetKeyDown(key); }
bool GetKeyUp(SDL_Keycode key) { return Input::Of(World::Current()).GetKeyUp(key); }
}  // namespace Keyboard

}  // namespace engine

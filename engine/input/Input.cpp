/*
 * Turns queued input events into key, button and pointer state that holds for a frame. Push only
 * appends to the queue; Apply, run by the world at the Input stage, drains it in order. Held lists
 * last across frames while the down and up lists are rebuilt on each run, and the getters merely
 * search these lists.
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
}  // namespace

SDL_Keycode KeyFromName(const std::string& name) { return SDL_GetKeyFromName(name.c_str()); }

Input::Input(World& world) : world_(world) {
  stage_ = world.OnStage(FrameStage::Input, [this] { Apply(); });
  // Apply swaps and clears these lists, which keeps their capacity, so frames of up to 16 events
  // need no regrowth.
  queue_.reserve(16);
  applying_.reserve(16);
  framePointerEvents_.reserve(16);
}

Input& Input::Of(World& world) { return world.Service<Input>(); }

void Input::Push(InputEvent event) { queue_.push_back(std::move(event)); }

// Adds an entry the first time an id is seen, and entries are not removed afterwards. The
// reference holds only until the next new id, which may move the list.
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
  // Events pushed while this loop runs, say by the recorder, go to queue_ and wait for the next
  // frame instead of changing the list being walked.
  applying_.swap(queue_);
  queue_.clear();
  for (const InputEvent& e : applying_) {
    // Records before the filtering below, so repeats that change nothing are in the recording too.
    if (recorder_) recorder_(world_.frame(), e);
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        // A repeated KeyDown for a held key is dropped. A press and release within one frame
        // leaves the key in both down_ and up_ but not in held_, so GetKeyDown is true while
        // GetKey is false.
        if (!Has(held_, e.key)) {
          held_.push_back(e.key);
          down_.push_back(e.key);
        }
        break;
      case InputEvent::Kind::KeyUp:
        if (Has(held_, e.key)) {
          std::erase(held_, e.key);
          up_.push_back(e.key);
        }
        break;
      case InputEvent::Kind::ButtonDown:
        if (!HasInt(buttonsHeld_, e.button)) {
          buttonsHeld_.push_back(e.button);
          buttonsDown_.push_back(e.button);
        }
        break;
      case InputEvent::Kind::ButtonUp:
        if (HasInt(buttonsHeld_, e.button)) {
          std::erase(buttonsHeld_, e.button);
          buttonsUp_.push_back(e.button);
        }
        break;
      case InputEvent::Kind::PointerDown:
      case InputEvent::Kind::PointerUp:
      case InputEvent::Kind::PointerMove: {
        Pointer& p = PointerById(e.pointerId);
        // An event aimed at a path leaves the pointer's last position alone.
        if (e.targetPath.empty()) p.position = e.position;
        if (e.kind == InputEvent::Kind::PointerDown) p.down = p.pressedThisFrame = true;
        if (e.kind == InputEvent::Kind::PointerUp) {
          p.down = false;
          p.releasedThisFrame = true;
        }
        framePointerEvents_.push_back(e);
        break;
      }
    }
  }
  applying_.clear();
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

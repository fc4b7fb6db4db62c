// What the window's events mean to the game: closing quits; losing focus or minimising pauses
// (once per change) and getting it back resumes; keys (not their repeats) and mouse and touch
// pointers and gamepad buttons go into the input stream, positions in drawable pixels; F11 and
// Alt+Enter toggle full screen and F3 the debug lines, and the game does not see those presses.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace app {

class WindowEvents {
 public:
  // `render` must have its display open.
  WindowEvents(engine::World& world, engine::RenderSystem& render)
      : world_(world), render_(render), input_(engine::Input::Of(world)) {
    fingers_.fill(kNoFinger);
    // Pads plugged in before the start arrive as device-added events too.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      engine::Log::Warning("No gamepads: {}", SDL_GetError());
  }
  ~WindowEvents() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  WindowEvents(const WindowEvents&) = delete;
  WindowEvents& operator=(const WindowEvents&) = delete;

  // True when the window was closed (closing it quits the game).
  bool Handle(const SDL_Event& e) {
    engine::Display& display = *render_.GetDisplay();
    switch (e.type) {
      case SDL_QUIT:
        return true;
      case SDL_WINDOWEVENT:
        HandleWindow(e.window.event);
        return e.window.event == SDL_WINDOWEVENT_CLOSE;
      case SDL_KEYDOWN:
        if (e.key.repeat || display.HandleEvent(e) || render_.Debug().HandleEvent(e)) return false;
        PushKey(engine::InputEvent::Kind::KeyDown, e.key.keysym.sym);
        return false;
      case SDL_KEYUP:
        PushKey(engine::InputEvent::Kind::KeyUp, e.key.keysym.sym);
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger event comes as well
        PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? engine::InputEvent::Kind::PointerDown
                                                  : engine::InputEvent::Kind::PointerUp,
                    0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                    display.PixelDensity());
        return false;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        PushPointer(engine::InputEvent::Kind::PointerMove, 0,
                    {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                    display.PixelDensity());
        return false;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        HandleFinger(e.tfinger);
        return false;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
        return false;
      case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(pads_, [&e](SDL_GameController* pad) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which)
            return false;
          SDL_GameControllerClose(pad);
          return true;
        });
        return false;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        engine::InputEvent b;
        b.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? engine::InputEvent::Kind::ButtonDown
                                                    : engine::InputEvent::Kind::ButtonUp;
        b.button = e.cbutton.button;
        input_.Push(b);
        return false;
      }
      default:
        return false;
    }
  }

 private:
  static constexpr SDL_FingerID kNoFinger = -1;

  void HandleWindow(Uint8 event) {
    const bool lost = event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED;
    const bool gained = event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED;
    // Minimising loses focus too: tell the game once per change.
    if (lost && !world_.paused()) world_.SendApplicationPause(true);
    if (gained && world_.paused()) world_.SendApplicationPause(false);
  }

  void PushKey(engine::InputEvent::Kind kind, SDL_Keycode key) {
    engine::InputEvent e;
    e.kind = kind;
    e.key = key;
    input_.Push(e);
  }

  // `at` in window points; the game sees drawable pixels.
  void PushPointer(engine::InputEvent::Kind kind, int id, engine::Vector2 at, float density) {
    engine::InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = at * density;
    input_.Push(e);
  }

  // Touches get the pointer ids 1.. of the slots they hold while down.
  void HandleFinger(const SDL_TouchFingerEvent& f) {
    auto slot = std::find(fingers_.begin(), fingers_.end(), f.fingerId);
    if (slot == fingers_.end()) {
      if (f.type != SDL_FINGERDOWN) return;  // a touch that began before we had room for it
      slot = std::find(fingers_.begin(), fingers_.end(), kNoFinger);
      if (slot == fingers_.end()) return;
      *slot = f.fingerId;
    }
    const int id = static_cast<int>(slot - fingers_.begin()) + 1;
    const engine::ScreenSize size = render_.ScreenSize();
    const engine::Vector2 at{f.x * static_cast<float>(size.width),
                             f.y * static_cast<float>(size.height)};
    using K = engine::InputEvent::Kind;
    PushPointer(f.type == SDL_FINGERDOWN ? K::PointerDown
                : f.type == SDL_FINGERUP ? K::PointerUp
                                         : K::PointerMove,
                id, at, 1.0f);
    if (f.type == SDL_FINGERUP) *slot = kNoFinger;
  }

  engine::World& world_;
  engine::RenderSystem& render_;
  engine::Input& input_;
  std::array<SDL_FingerID, 10> fingers_{};
  std::vector<SDL_GameController*> pads_;
};

}  // namespace app

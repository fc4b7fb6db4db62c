// Keyboard and pointer state of a world, fed by one stream of input events: the window's events,
// the --script actions and a replay all push the same InputEvent, applied at the start of the next
// frame (stage Input), so a recorded stream replays exactly.
//
// Edges are latched: a key, pad button or pointer whose down and up fall in one frame reads as
// held in that frame (down and held) and comes up in the next, so a quick tap under load is never
// lost to a reader that looks only at what is held. The up is recorded where it arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL_keycode.h>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class World;

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, ButtonDown, ButtonUp };
  Kind kind = Kind::KeyDown;
  SDL_Keycode key = SDLK_UNKNOWN;
  int button = -1;         // gamepad: SDL_GameControllerButton
  int pointerId = 0;       // 0 is the mouse; touches count from 1
  Vector2 position;        // screen pixels, origin at the top left
  std::string targetPath;  // pointer events aimed at an interface object by its hierarchy path
};

// Resolves a key name as SDL names keys ("S", "Escape", "Space"); SDLK_UNKNOWN when unknown.
SDL_Keycode KeyFromName(const std::string& name);

class Input {
 public:
  explicit Input(World& world);
  static Input& Of(World& world);

  // Queued; takes effect at the start of the next frame.
  void Push(InputEvent event);

  bool GetKey(SDL_Keycode key) const;
  bool GetKeyDown(SDL_Keycode key) const;
  bool GetKeyUp(SDL_Keycode key) const;
  // Gamepad buttons (any connected pad), by SDL_GameControllerButton.
  bool GetButton(int button) const;
  bool GetButtonDown(int button) const;
  bool GetButtonUp(int button) const;

  struct Pointer {
    int id = 0;
    Vector2 position;
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
  };
  const std::vector<Pointer>& pointers() const { return pointers_; }

  // Pointer events of this frame, in order, for the interface to route (path ones unresolved).
  const std::vector<InputEvent>& pointerEventsThisFrame() const { return framePointerEvents_; }
  // Every event applied, in order, with its frame (a recording).
  void SetRecorder(std::function<void(std::int64_t frame, const InputEvent&)> recorder) {
    recorder_ = std::move(recorder);
  }

 private:
  void Apply();
  void ApplyEvent(const InputEvent& e);
  // An up whose down came earlier in this frame, with no later event of the same control in it.
  bool Latches(std::size_t index) const;
  Pointer& PointerById(int id);

  World& world_;
  Subscription stage_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applying_;
  std::vector<InputEvent> latched_;  // ups held back to the next frame
  std::vector<InputEvent> latching_;
  std::vector<SDL_Keycode> held_, down_, up_;
  std::vector<int> buttonsHeld_, buttonsDown_, buttonsUp_;
  std::vector<Pointer> pointers_;
  std::vector<InputEvent> framePointerEvents_;
  std::function<void(std::int64_t, const InputEvent&)> recorder_;
};

// Shorthands on the current world, for behaviours.
namespace Keyboard {
bool GetKey(SDL_Keycode key);
bool GetKeyDown(SDL_Keycode key);
bool GetKeyUp(SDL_Keycode key);
}  // namespace Keyboard

}  // namespace engine

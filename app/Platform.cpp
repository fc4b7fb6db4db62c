#include <SDL.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>

#include "app/FramePacer.h"
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace app {
namespace {

// Opens the render system's display; prints why and returns false when it cannot.
bool OpenDisplay(engine::RenderSystem& render, const engine::DisplayOptions& options) {
  try {
    render.Open(options);
    return true;
  } catch (const std::exception& e) {
    std::cerr << "zandrel: " << e.what() << "\n";
    return false;
  }
}

// As fast as the CPU allows, one step per display frame; frames are drawn offscreen by the software
// renderer when a screenshot asks for them.
class HeadlessPlatform : public Platform {
 public:
  bool PumpEvents() override { return false; }
  int StepsThisFrame() override { return 1; }
  void EndDisplayFrame() override {}
};

// A window paced by real time (FramePacer); of a display frame's steps only the last one draws.
class WindowPlatform : public Platform {
 public:
  explicit WindowPlatform(engine::World& world)
      : world_(world),
        render_(world.Service<engine::RenderSystem>()),
        input_(engine::Input::Of(world)),
        pacer_(world.time().fixedStep),
        stepStart_(world.OnStage(engine::FrameStage::Input, [this] { render_.SetDrawEnabled(--stepsLeft_ <= 0); })) {
    fingers_.fill(kNoFinger);
  }

  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (Handle(e)) return true;
    return false;
  }

  int StepsThisFrame() override {
    if (last_ == 0) last_ = SDL_GetPerformanceCounter();  // loading the scene is not game time
    for (;;) {
      const Uint64 now = SDL_GetPerformanceCounter();
      const int steps = pacer_.Advance(static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency()));
      last_ = now;
      if (steps > 0) {
        stepsLeft_ = steps;
        return steps;
      }
      // Not yet a step's worth (a fast display, or no vsync): wait rather than spin.
      SDL_Delay(std::max<Uint32>(1, static_cast<Uint32>(pacer_.UntilNextStep() * 1000.0)));
    }
  }

  // The drawn step presented (with vsync) already.
  void EndDisplayFrame() override {}

 private:
  static constexpr SDL_FingerID kNoFinger = -1;

  // True when the window was closed.
  bool Handle(const SDL_Event& e) {
    engine::Display& display = *render_.GetDisplay();
    switch (e.type) {
      case SDL_QUIT: return true;
      case SDL_WINDOWEVENT: HandleWindow(e.window.event); return e.window.event == SDL_WINDOWEVENT_CLOSE;
      case SDL_KEYDOWN:
        if (e.key.repeat || display.HandleEvent(e) || render_.Debug().HandleEvent(e)) return false;
        PushKey(engine::InputEvent::Kind::KeyDown, e.key.keysym.sym);
        return false;
      case SDL_KEYUP: PushKey(engine::InputEvent::Kind::KeyUp, e.key.keysym.sym); return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger event comes as well
        PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? engine::InputEvent::Kind::PointerDown : engine::InputEvent::Kind::PointerUp,
                    0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, display.PixelDensity());
        return false;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        PushPointer(engine::InputEvent::Kind::PointerMove, 0,
                    {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, display.PixelDensity());
        return false;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: HandleFinger(e.tfinger); return false;
      default: return false;
    }
  }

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
    const engine::Vector2 at{f.x * static_cast<float>(size.width), f.y * static_cast<float>(size.height)};
    using K = engine::InputEvent::Kind;
    PushPointer(f.type == SDL_FINGERDOWN ? K::PointerDown : f.type == SDL_FINGERUP ? K::PointerUp : K::PointerMove, id, at, 1.0f);
    if (f.type == SDL_FINGERUP) *slot = kNoFinger;
  }

  engine::World& world_;
  engine::RenderSystem& render_;
  engine::Input& input_;
  FramePacer pacer_;
  engine::Subscription stepStart_;
  Uint64 last_ = 0;
  int stepsLeft_ = 0;
  std::array<SDL_FingerID, 10> fingers_{};
};

}  // namespace

std::unique_ptr<Platform> MakePlatform(engine::World& world, const Options& options) {
  auto& render = world.Service<engine::RenderSystem>();
  engine::DisplayOptions display;
  display.headless = options.headless;
  if (!OpenDisplay(render, display)) {
    if (!options.headless) std::cerr << "zandrel: no window could be opened; --headless runs without one\n";
    return nullptr;
  }
  if (options.headless) {
    render.SetDrawOnDemand(true);
    return std::make_unique<HeadlessPlatform>();
  }
  engine::Log::Info("Window open on the '{}' video driver with the '{}' renderer", SDL_GetCurrentVideoDriver(),
                    render.GetDisplay()->RendererName());
  return std::make_unique<WindowPlatform>(world);
}

bool TakeScreenshot(engine::World& world, const std::string& file) {
  auto& render = world.Service<engine::RenderSystem>();
  if (!render.GetDisplay()) return false;
  render.CaptureEndOfFrame([file](const engine::Image& image) {
    try {
      const std::filesystem::path path(file);
      if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
      image.SavePng(path);
    } catch (const std::exception& e) {
      engine::Log::Error("Screenshot '{}' not saved: {}", file, e.what());
      return;
    }
    engine::RunSummary::Append("screenshots", file);
    engine::Log::Info("Screenshot saved to {}", file);
  });
  return true;
}

}  // namespace app

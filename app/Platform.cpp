#include "app/Platform.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/FramePacer.h"
#include "app/WindowEvents.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/ShownPath.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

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
};

// Of a display frame's steps only the last one draws.
class LastStepDraws {
 public:
  explicit LastStepDraws(engine::World& world)
      : render_(world.Service<engine::RenderSystem>()),
        stepStart_(world.OnStage(engine::FrameStage::Input,
                                 [this] { render_.SetDrawEnabled(--stepsLeft_ <= 0); })) {}

  int Begin(int steps) {
    stepsLeft_ = steps;
    return steps;
  }

 private:
  engine::RenderSystem& render_;
  engine::Subscription stepStart_;
  int stepsLeft_ = 0;
};

// Headless, paced as a display of `hz` would pace a window: each display frame is 1/hz s of real
// time for the FramePacer and draws once. The game must play the same at any rate; the summary's
// `display_frames` shows the pacing happened.
class PacedHeadlessPlatform : public Platform {
 public:
  PacedHeadlessPlatform(engine::World& world, int hz)
      : draws_(world), pacer_(world.time().fixedStep), frameSeconds_(1.0 / hz) {}

  bool PumpEvents() override { return false; }
  int StepsThisFrame() override {
    int steps = 0;
    // A display frame with no step due shows the last one again. As in a window, loading the
    // scene took no game time: the first frame steps once.
    do {
      steps = pacer_.Advance(displayFrames_ == 0 ? 0 : frameSeconds_);
      engine::RunSummary::Data()["display_frames"] = ++displayFrames_;
    } while (steps == 0);
    return draws_.Begin(steps);
  }

 private:
  LastStepDraws draws_;
  FramePacer pacer_;
  double frameSeconds_;
  std::int64_t displayFrames_ = 0;
};

// A window paced by real time (FramePacer).
class WindowPlatform : public Platform {
 public:
  explicit WindowPlatform(engine::World& world)
      : events_(world, world.Service<engine::RenderSystem>()),
        draws_(world),
        pacer_(world.time().fixedStep) {}

  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (events_.Handle(e)) return true;
    return false;
  }

  int StepsThisFrame() override {
    if (last_ == 0) last_ = SDL_GetPerformanceCounter();  // loading the scene is not game time
    for (;;) {
      const Uint64 now = SDL_GetPerformanceCounter();
      const int steps = pacer_.Advance(static_cast<double>(now - last_) /
                                       static_cast<double>(SDL_GetPerformanceFrequency()));
      last_ = now;
      if (steps > 0) return draws_.Begin(steps);
      // Not yet a step's worth (a fast display, or no vsync): wait rather than spin.
      SDL_Delay(std::max<Uint32>(1, static_cast<Uint32>(pacer_.UntilNextStep() * 1000.0)));
    }
  }

  // The drawn step presented (with vsync) already.

 private:
  WindowEvents events_;
  LastStepDraws draws_;
  FramePacer pacer_;
  Uint64 last_ = 0;
};

#ifdef __EMSCRIPTEN__
// A browser page: the browser calls each display frame (requestAnimationFrame), so nothing here
// waits; a frame with no step due shows the last one again. The page reports that it was hidden
// or shown again and the back gesture through the functions below.
class WebPlatform : public Platform {
 public:
  explicit WebPlatform(engine::World& world)
      : world_(world),
        input_(engine::Input::Of(world)),
        events_(world, world.Service<engine::RenderSystem>()),
        draws_(world),
        pacer_(world.time().fixedStep) {
    current_ = this;
  }
  ~WebPlatform() override { current_ = nullptr; }

  static WebPlatform* Current() { return current_; }

  bool PumpEvents() override {
    // A back press is held one frame, as a key is.
    if (backHeld_) PushBack(engine::InputEvent::Kind::KeyUp);
    backHeld_ = false;
    if (backPresses_ > 0) {
      --backPresses_;
      PushBack(engine::InputEvent::Kind::KeyDown);
      backHeld_ = true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (events_.Handle(e)) return true;
    return false;
  }

  int StepsThisFrame() override {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = last_ == 0 ? 0.0
                                      : static_cast<double>(now - last_) /
                                            static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    return draws_.Begin(pacer_.Advance(elapsed));
  }

  // The page was hidden (another tab or app, the screen off, leaving) or shown again: the game's
  // pause notification, once per change.
  void SetHidden(bool hidden) {
    if (hidden != world_.paused()) world_.SendApplicationPause(hidden);
  }

  // The phone's back gesture or button: one press of the game's back key.
  void QueueBack() { ++backPresses_; }

  engine::World& world() { return world_; }

 private:
  void PushBack(engine::InputEvent::Kind kind) {
    engine::InputEvent e;
    e.kind = kind;
    e.key = SDLK_ESCAPE;
    input_.Push(e);
  }

  static inline WebPlatform* current_ = nullptr;
  engine::World& world_;
  engine::Input& input_;
  WindowEvents events_;
  LastStepDraws draws_;
  FramePacer pacer_;
  Uint64 last_ = 0;
  int backPresses_ = 0;
  bool backHeld_ = false;
};
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// Called by the page (index.html).
extern "C" {
EMSCRIPTEN_KEEPALIVE void zandrel_page_hidden(int hidden) {
  if (auto* web = WebPlatform::Current()) web->SetHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void zandrel_back_pressed() {
  if (auto* web = WebPlatform::Current()) web->QueueBack();
}
// An addition for the page's tests: where a control is on the canvas (x, y in drawable pixels),
// null when it is not on screen.
EMSCRIPTEN_KEEPALIVE const float* zandrel_control_centre(const char* path) {
  static float centre[2];
  auto* web = WebPlatform::Current();
  if (!web) return nullptr;
  const auto at = web->world().Service<engine::EventSystem>().CentreOf(path);
  if (!at) return nullptr;
  centre[0] = at->x;
  centre[1] = at->y;
  return centre;
}
// An addition for the page's tests: the object at `path` as JSON, its position (x, y in world
// units) and, for a control, whether a pointer holds it and whether it takes pointers; null when
// no active object is there.
EMSCRIPTEN_KEEPALIVE const char* zandrel_object_state(const char* path) {
  static std::string text;
  auto* web = WebPlatform::Current();
  if (!web) return nullptr;
  const engine::Ref<engine::GameObject> object = web->world().FindByPath(path);
  if (!object) return nullptr;
  const engine::Vector3 at = object->transform().position();
  nlohmann::json state = {{"x", at.x}, {"y", at.y}};
  if (const engine::Ref<engine::Button> button = object->GetComponent<engine::Button>()) {
    state["pressed"] = button->IsPressed();
    state["interactable"] = button->IsInteractable();
  }
  text = state.dump();
  return text.c_str();
}
// An addition for the page's tests: the run's summary so far (best score, runs, texts) as JSON.
EMSCRIPTEN_KEEPALIVE const char* zandrel_summary() {
  static std::string text;
  text = engine::RunSummary::Data().dump();
  return text.c_str();
}
}
#endif

std::unique_ptr<Platform> MakePlatform(engine::World& world, const Options& options) {
  auto& render = world.Service<engine::RenderSystem>();
  engine::DisplayOptions display;
  display.headless = options.headless;
  display.width = options.windowWidth;
  display.height = options.windowHeight;
  if (!OpenDisplay(render, display)) {
    if (!options.headless)
      std::cerr << "zandrel: no window could be opened; --headless runs without one\n";
    return nullptr;
  }
  // Headless runs are silent on any machine: SDL's dummy audio driver, whatever the environment
  // says (the sound still plays through the mixer, so a run is the same with or without a sound
  // card; and a machine without one no longer waits at the start on the system's device scan).
  if (options.headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (options.displayHz) return std::make_unique<PacedHeadlessPlatform>(world, *options.displayHz);
  if (options.headless) {
    render.SetDrawOnDemand(!options.drawEveryFrame);
    return std::make_unique<HeadlessPlatform>();
  }
  engine::Log::Info("Window open on the '{}' video driver with the '{}' renderer",
                    SDL_GetCurrentVideoDriver(), render.GetDisplay()->RendererName());
#ifdef __EMSCRIPTEN__
  return std::make_unique<WebPlatform>(world);
#else
  return std::make_unique<WindowPlatform>(world);
#endif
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
      engine::Log::Error("Screenshot '{}' not saved: {}", engine::ShownPath(file), e.what());
      return;
    }
    engine::RunSummary::Append("screenshots", file);
    engine::Log::Info("Screenshot saved to {}", file);
  });
  return true;
}

}  // namespace app

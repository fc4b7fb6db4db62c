/*
 * Owns the SDL video subsystem, one window and its renderer, opened in that order and released in
 * reverse. Headless displays use SDL's dummy driver and the software renderer; others try an
 * accelerated renderer first. Failures while opening throw with SDL's own error text, while a
 * failed full-screen switch only logs a warning. ParseScreenSize turns text such as 1334x750 into
 * a checked size.
 */
#include "engine/render/Display.h"

#include <cstdlib>
#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Used only for the text of error messages. An empty variable counts as unset.
std::string RequestedDriver(bool headless) {
  if (headless) return "dummy";
  const char* env = std::getenv("SDL_VIDEODRIVER");
  return env && *env ? env : "default";
}

// Reads SDL_GetError, so it must be called right after the SDL call that failed, before another
// can replace the message.
[[noreturn]] void Fail(const std::string& what, bool headless) {
  throw std::runtime_error(fmt::format("cannot {} (video driver '{}'): {}", what,
                                       RequestedDriver(headless), SDL_GetError()));
}

// A whole number of 1 to 5 digits; -1 for anything else.
int ParseSide(const std::string& digits) {
  // Five digits reach at most 99999, so the sum below cannot overflow an int. Signs and blanks
  // give -1, while leading zeros pass: "00750" is 750.
  if (digits.empty() || digits.size() > 5) return -1;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

ScreenSize ParseScreenSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos)
    throw std::invalid_argument(
        fmt::format("'{}' is not a size: write width x height in pixels, e.g. 1334x750", text));
  // The text is split at the first 'x', so "1334x750x2" leaves "750x2" as the height, which is
  // refused.
  const int width = ParseSide(text.substr(0, x)), height = ParseSide(text.substr(x + 1));
  if (width < 0 || height < 0)
    throw std::invalid_argument(fmt::format(
        "'{}' is not a size: width and height must be whole numbers, e.g. 1334x750", text));
  // Zero parses as a number and is refused here, so "0x750" gets the message about the range.
  if (width < 1 || height < 1 || width > kMaxDisplaySide || height > kMaxDisplaySide)
    throw std::invalid_argument(
        fmt::format("'{}': width and height must be from 1 to {} pixels", text, kMaxDisplaySide));
  return {width, height};
}

Display::Display(const DisplayOptions& options) : headless_(options.headless) {
  // Checked before SDL is started, so there is nothing to undo when it throws.
  if (options.width <= 0 || options.height <= 0)
    throw std::runtime_error(
        fmt::format("cannot open a display of {}x{} pixels: the size must be positive",
                    options.width, options.height));

  // Headless always takes the dummy driver, whatever the environment says, so that its pixels
  // are the same with or without an X server.
  if (headless_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The override is needed only while video starts. Left in place, it would also force the dummy
  // driver on a later display that is not headless.
  if (headless_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) Fail("start video", headless_);

  try {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!headless_ && options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_)
      Fail(fmt::format("open a {}x{} window", options.width, options.height), headless_);
    CreateRenderer(options);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the window and the subsystem are
    // released here. No renderer can exist at this point, as creating it is the last step. The
    // exception already holds SDL's error text, so these calls cannot disturb it.
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

void Display::CreateRenderer(const DisplayOptions& options) {
  if (!headless_ && !options.softwareRenderer) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_) return;
    Log::Warning("No accelerated renderer ({}); drawing with the software renderer",
                 SDL_GetError());
  }
  // On the dummy driver the software renderer draws into the window's offscreen framebuffer,
  // which follows the window's size.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) Fail("create the software renderer", headless_);
}

Display::~Display() {
  // The renderer draws into the window, so it goes first. The last call balances the constructor's
  // single SDL_InitSubSystem.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenSize Display::Size() const {
  ScreenSize size;
  // The renderer's output is in real pixels. The fallback is the window's size in points, which
  // can be smaller on a high-DPI screen.
  if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0)
    SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

float Display::PixelDensity() const {
  int points = 0;
  SDL_GetWindowSize(window_, &points, nullptr);
  // A window 1000 points wide with 2000 pixels of output gives 2. A width of 0 gives 1, not a
  // division by zero.
  return points > 0 ? static_cast<float>(Size().width) / static_cast<float>(points) : 1.0f;
}

bool Display::HandleEvent(const SDL_Event& event) {
  // Without the repeat check, holding the key would keep switching back and forth.
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool altEnter =
      (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
  if (key != SDLK_F11 && !altEnter) return false;
  SetFullscreen(!Fullscreen());
  return true;
}

void Display::SetFullscreen(bool on) {
  // Asking for the current mode does nothing, and a headless display stays windowed.
  if (headless_ || on == Fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning("Cannot switch full screen {}: {}", on ? "on" : "off", SDL_GetError());
}

bool Display::Fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test also sees the mode that
  // SetFullscreen uses.
  return !headless_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Display::Resize(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument(fmt::format(
        "cannot resize the display to {}x{}: the size must be positive", width, height));
  // Sets the window's size in points, so on a high-DPI screen Size can then report more pixels
  // than were asked for.
  SDL_SetWindowSize(window_, width, height);
}

const char* Display::RendererName() const {
  SDL_RendererInfo info;
  // The name is a string held by SDL, so it outlives the local info.
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

}  // namespace engine

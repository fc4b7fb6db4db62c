// The screen the game draws on: an SDL window with its renderer, or, headless, SDL's dummy video
// driver with the software renderer drawing into an offscreen framebuffer. Headless output depends
// on nothing outside the process (no X server, no GPU), so image tests can pin its pixels.
//
// Depends on SDL2 video. One Display owns the SDL video subsystem reference it took; several may
// live at once (tests), each with its own renderer. Textures belong to the renderer that made them.
// Main thread only.
#pragma once

#include <string>

#include "engine/render/SdlTypes.h"

namespace engine {

struct DisplayOptions {
  std::string title = "Zandrel";
  int width = 1280;  // headless: framebuffer pixels; windowed: window size in points
  int height = 720;
  bool headless = false;
  bool fullscreen = false;        // windowed only: start on the desktop's full screen
  bool softwareRenderer = false;  // windowed only: skip the accelerated renderer
};

struct ScreenSize {
  int width = 0, height = 0;  // pixels
  constexpr bool operator==(const ScreenSize&) const = default;
};

// The largest side a display may have, pixels (a headless framebuffer of 8192 x 8192 is 256 MB).
inline constexpr int kMaxDisplaySide = 8192;

// Reads a size written "WxH" ("1334x750"): two whole numbers from 1 to kMaxDisplaySide. Throws
// std::invalid_argument saying what is wrong with `text`.
ScreenSize ParseScreenSize(const std::string& text);

class Display {
 public:
  // Throws std::runtime_error naming the video driver and SDL_GetError() when video, the window or
  // every renderer fails, and when the size is not positive.
  explicit Display(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The size the game sees, in drawable pixels (larger than the window's points on high-DPI
  // screens). Queried from SDL on every call, so a resize is seen at once.
  ScreenSize Size() const;
  // Drawable pixels per window point: what pointer coordinates (in points) are multiplied by.
  float PixelDensity() const;

  // F11 and Alt+Enter toggle full screen. Returns true when the event was one of those keys.
  bool HandleEvent(const SDL_Event& event);
  // Desktop full screen on or off; headless it changes nothing, so the screen size stays pinned.
  void SetFullscreen(bool on);
  bool Fullscreen() const;
  // Sets the window's size in points, as a player dragging its edge would; headless, in pixels.
  void Resize(int width, int height);

  bool Headless() const { return headless_; }
  // "software", "opengl", ... as SDL names its renderers.
  const char* RendererName() const;
  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }

 private:
  void CreateRenderer(const DisplayOptions& options);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool headless_ = false;
};

}  // namespace engine

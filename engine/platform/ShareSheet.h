// Shares a text with a screenshot taken at the end of the current frame. On a desktop the picture
// goes as a PNG to the pictures folder (storage/DataFolder.h: PicturesFolder), the text to the
// clipboard, and an in-game sheet shows the picture, the text and where the file went until the
// player closes it: its "Cerrar" button completes with Shared, a click outside the panel or Escape
// with Dismissed (the file stays either way). In a browser the page shares the picture as a PNG
// file with the text (the Web Share API: the phone's share sheet), completing with its outcome;
// where the browser cannot share files, it downloads the picture and copies the text, and the
// in-game sheet shows that. Headless, the file is written and the share
// completes on the next frame with Shared. A failed capture or save completes with Failed. The
// completion callback runs once, on the main thread.
// A world service: ShareSheet::Of(world). Depends on render, input and storage.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"

#ifdef __EMSCRIPTEN__
extern "C" void zandrel_share_done(int outcome);
#endif

namespace engine {

class World;
class Font;
class Texture;
class Renderer2D;
struct ScreenSize;

enum class ShareResult { Shared, Dismissed, Failed };
const char* ShareResultName(ShareResult result);

class ShareSheet {
 public:
  explicit ShareSheet(World& world);
  ~ShareSheet();
  static ShareSheet& Of(World& world);

  // A share asked for while another is open completes at once with Failed (and a warning).
  void Share(std::string text, std::function<void(ShareResult)> done);
  bool isOpen() const { return state_ != State::Idle; }
  const std::filesystem::path& lastFile() const { return file_; }

  // The close control's rectangle in screen pixels (for tests and scripts).
  Rect CloseButton(int screenWidth, int screenHeight) const;

 private:
#ifdef __EMSCRIPTEN__
  friend void ::zandrel_share_done(int outcome);
  void ShareInBrowser();
  void BrowserShareDone(int outcome);
#endif
  enum class State { Idle, Capturing, Browser, Showing, Completing };
  void OnCaptured(const Image& image);
  // The in-game sheet: a line naming the picture and the folder it went to.
  void Show(std::string fileLine, std::string folder);
  void Draw(Renderer2D& renderer, ScreenSize screen);
  void Poll();
  void Finish(ShareResult result);

  World& world_;
  State state_ = State::Idle;
  std::string text_;
  std::function<void(ShareResult)> done_;
  std::filesystem::path file_;
  std::string fileLine_, folderLine_;  // shown by the in-game sheet
  ShareResult pending_ = ShareResult::Shared;
  Image picture_;
  std::unique_ptr<Texture> texture_;
  std::unique_ptr<Font> font_;
  Subscription overlay_;
  Subscription input_;
};

}  // namespace engine

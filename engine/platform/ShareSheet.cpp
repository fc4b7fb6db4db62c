/*
 * Runs one share at a time as a small state machine. Share asks for a capture at the end of the
 * frame, OnCaptured writes the PNG, and the share then waits for the player in the overlay, waits
 * for the page in a browser build, or goes straight to Completing. The callback of an accepted
 * share runs from Poll in the input stage, through Finish, which returns to Idle. Draw and Poll
 * take their layout from the same PanelRect and CloseButton, so clicks match what is drawn.
 */
#include "engine/platform/ShareSheet.h"

#include <ctime>

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Texture.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {
constexpr int kOverlayOrder = 100000;  // above every canvas
const Color kDim{0, 0, 0, 0.6f};
const Color kPanel{0.12f, 0.14f, 0.22f, 0.97f};
const Color kButton{0.96f, 0.55f, 0.18f, 1};

// The sheet's panel: most of the screen, centred.
Rect PanelRect(int w, int h) {
  // On a 1334x750 screen the panel is 933.8 x 600 pixels with its corner at (200.1, 75).
  const float pw = static_cast<float>(w) * 0.7f, ph = static_cast<float>(h) * 0.8f;
  return {(static_cast<float>(w) - pw) / 2, (static_cast<float>(h) - ph) / 2, pw, ph};
}

// The end of a long path, which is the part that tells where a file is.
std::string ShortenLeft(const std::string& path, std::size_t maxBytes) {
  if (path.size() <= maxBytes) return path;
  std::size_t cut = path.size() - maxBytes;
  // Bytes of the form 10xxxxxx continue a character, so the cut moves right past them. "año" is 4
  // bytes; with maxBytes 2 the cut lands on the second byte of "ñ", moves on one and leaves "…o".
  // The ellipsis comes on top of maxBytes.
  while (cut < path.size() && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80)
    ++cut;  // whole UTF-8 characters
  return "…" + path.substr(cut);
}

// The stamp has a resolution of one second; the frame number tells apart two pictures taken on
// different frames within that second.
std::string FileStamp(std::int64_t frame) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return fmt::format("zandrel-{}-{}.png", stamp, frame);
}
}  // namespace

const char* ShareResultName(ShareResult result) {
  switch (result) {
    case ShareResult::Shared:
      return "shared";
    case ShareResult::Dismissed:
      return "dismissed";
    case ShareResult::Failed:
      return "failed";
  }
  // Reached only by a value outside the enum. Without a default case, the compiler can still warn
  // when a new result is not handled above.
  return "failed";
}

ShareSheet::ShareSheet(World& world) : world_(world) {
  Input::Of(world);  // the input stage applies this frame's events before the sheet reads them
  // Poll stays hooked to the input stage while the sheet exists and returns at once unless a share
  // is Showing or Completing.
  input_ = world.OnStage(FrameStage::Input, [this] { Poll(); });
}

// Defined here because the header only forward-declares Font and Texture, and the unique_ptr
// members need the complete types to delete them.
ShareSheet::~ShareSheet() = default;

ShareSheet& ShareSheet::Of(World& world) { return world.Service<ShareSheet>(); }

void ShareSheet::Share(std::string text, std::function<void(ShareResult)> done) {
  // Checked before text_ and done_ are touched, so the open share keeps its own text and callback.
  // The refused caller hears back inside this call, not on a later frame.
  if (state_ != State::Idle) {
    Log::Warning("Share asked for while another share is open; refused");
    if (done) done(ShareResult::Failed);
    return;
  }
  auto& render = world_.Service<RenderSystem>();
  text_ = std::move(text);
  done_ = std::move(done);
  if (!render.GetDisplay()) {
    Log::Warning("Share failed: there is no screen to capture");
    // The failure is left for Poll, so the callback does not run inside the caller's own Share
    // call.
    pending_ = ShareResult::Failed;
    state_ = State::Completing;
    return;
  }
  state_ = State::Capturing;
  render.CaptureEndOfFrame([this](const Image& image) { OnCaptured(image); });
}

#ifdef __EMSCRIPTEN__
namespace {
ShareSheet* g_browserShare = nullptr;  // the sheet waiting for the page's share
}

// The page's share ended: 0 shared, 1 dismissed, 2 failed, 3 the picture was downloaded and the
// text copied instead (the browser cannot share files).
extern "C" EMSCRIPTEN_KEEPALIVE void zandrel_share_done(int outcome) {
  if (ShareSheet* sheet = g_browserShare) {
    // Cleared before the sheet is told, so a second report from the page for the same share finds
    // no sheet and does nothing.
    g_browserShare = nullptr;
    sheet->BrowserShareDone(outcome);
  }
}

void ShareSheet::ShareInBrowser() {
  // The state and the pointer are set before the page is called, so an outcome reported during
  // that call is already accepted.
  state_ = State::Browser;
  g_browserShare = this;
  EM_ASM({ Module.zandrelShare(UTF8ToString($0), UTF8ToString($1)); }, file_.c_str(),
         text_.c_str());
}

void ShareSheet::BrowserShareDone(int outcome) {
  if (state_ != State::Browser) return;
  std::error_code ignored;
  // The share stays open here: the player still has to close the in-game sheet, and picture_ is
  // kept because Draw needs it. The temporary file can go, as the page has already downloaded the
  // picture.
  if (outcome == 3) {
    Show("Imagen descargada: " + file_.filename().string(), "las descargas del navegador");
    std::filesystem::remove(file_, ignored);
    return;
  }
  std::filesystem::remove(file_, ignored);
  picture_ = {};
  // Any outcome other than 0, 1 or 3 counts as Failed.
  pending_ = outcome == 0   ? ShareResult::Shared
             : outcome == 1 ? ShareResult::Dismissed
                            : ShareResult::Failed;
  state_ = State::Completing;
}
#endif

void ShareSheet::OnCaptured(const Image& image) {
  // A throw from any step in this block, from finding the folder to the run summary, ends the
  // share as Failed instead of escaping into the renderer's capture callback.
  try {
#ifdef __EMSCRIPTEN__
    // The page hands the picture to the phone's share sheet; it need not stay in the save folder.
    file_ = std::filesystem::temp_directory_path() / FileStamp(world_.frame());
#else
    file_ = PicturesFolder() / FileStamp(world_.frame());
#endif
    image.SavePng(file_);
    RunSummary::Append("screenshots", file_.string());
    Log::Info("Shared picture saved to {}", file_.string());
  } catch (const std::exception& e) {
    Log::Warning("Share failed: the picture was not saved: {}", e.what());
    pending_ = ShareResult::Failed;
    state_ = State::Completing;
    return;
  }
  // Headless runs stop before the clipboard and the overlay are touched.
  if (Application::isHeadless()) {
    pending_ = ShareResult::Shared;
    state_ = State::Completing;
    return;
  }
  // Kept for the overlay, whose first Draw builds the texture from these pixels after this
  // callback has returned.
  picture_ = image;
#ifdef __EMSCRIPTEN__
  ShareInBrowser();
#else
  if (SDL_SetClipboardText(text_.c_str()) != 0)
    Log::Warning("The share text was not copied: {}", SDL_GetError());
  Show("Imagen guardada: " + file_.filename().string(), file_.parent_path().string());
#endif
}

// Expects picture_ to be filled already. The overlay stays registered through overlay_ until
// Finish resets it.
void ShareSheet::Show(std::string fileLine, std::string folder) {
  fileLine_ = std::move(fileLine);
  folderLine_ = std::move(folder);
  state_ = State::Showing;
  overlay_ = world_.Service<RenderSystem>().AddOverlay(
      kOverlayOrder, [this](Renderer2D& r, ScreenSize s) { Draw(r, s); });
}

// On a 1334x750 screen the button is about 280 x 60 pixels at (527, 591), which leaves 24 pixels,
// 4% of the panel's height, below it.
Rect ShareSheet::CloseButton(int w, int h) const {
  const Rect panel = PanelRect(w, h);
  const float bw = panel.width * 0.3f, bh = static_cast<float>(h) * 0.08f;
  return {panel.x + (panel.width - bw) / 2, panel.y + panel.height - bh - panel.height * 0.04f, bw,
          bh};
}

void ShareSheet::Draw(Renderer2D& r, ScreenSize screen) {
  const int w = screen.width, h = screen.height;
  // Font and texture are made on the first draw because they need the renderer's handle. The font
  // is kept for later shares; Finish drops the texture, so each share shows its own picture.
  if (!font_) font_ = std::make_unique<Font>(r.Handle(), Font::Locate("DejaVuSans.ttf"));
  if (!texture_) {
    // The surface borrows picture_'s pixels without copying them, so freeing it leaves them alone.
    // Each row is width * 4 bytes, one byte per RGBA channel.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(picture_.pixels.data(), picture_.width, picture_.height,
                                           32, picture_.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("share sheet picture: ") + SDL_GetError());
    texture_ = std::make_unique<Texture>(Texture::FromSurface(r.Handle(), surface, "share"));
    SDL_FreeSurface(surface);
  }
  r.FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, kDim);
  const Rect panel = PanelRect(w, h);
  r.FillRect(panel, kPanel);
  const int size = std::max(12, h / 30);
  const float pad = panel.height * 0.04f;
  r.DrawText(*font_, "Compartir", size + 6, {panel.x + panel.width / 2, panel.y + pad},
             Color::white(), TextAlign::Center);
  // The picture, scaled to fit the middle of the panel.
  const float maxW = panel.width - 2 * pad, maxH = panel.height * 0.5f;
  // The smaller ratio keeps the whole picture inside the space. For a 1334x750 picture on a screen
  // of that size the ratios are 885.8 / 1334 = 0.66 and 300 / 750 = 0.4, so it is drawn at 533.6 x
  // 300.
  const float scale = std::min(maxW / static_cast<float>(picture_.width),
                               maxH / static_cast<float>(picture_.height));
  const float pw = static_cast<float>(picture_.width) * scale,
              ph = static_cast<float>(picture_.height) * scale;
  const float top = panel.y + pad * 2 + static_cast<float>(size);
  Quad quad;
  quad.dest = {panel.x + (panel.width - pw) / 2, top, pw, ph};
  r.DrawTexture(*texture_, SDL_Rect{0, 0, picture_.width, picture_.height}, quad);
  float y = top + ph + pad;
  r.DrawText(*font_, text_, size, {panel.x + panel.width / 2, y}, Color::white(),
             TextAlign::Center);
  y += static_cast<float>(size) * 1.6f;
  const int small = std::max(10, size * 2 / 3);
  // Estimates a character as 0.6 of the text size wide: 933.8 / (16 * 0.6) gives 97. The limit is
  // in bytes, so a path with accented letters is cut a little earlier.
  const auto maxBytes = static_cast<std::size_t>(panel.width / (static_cast<float>(small) * 0.6f));
  r.DrawText(*font_, fileLine_, small, {panel.x + panel.width / 2, y}, {0.8f, 0.85f, 1, 1},
             TextAlign::Center);
  y += static_cast<float>(size);
  r.DrawText(*font_, "en " + ShortenLeft(folderLine_, maxBytes), small,
             {panel.x + panel.width / 2, y}, {0.8f, 0.85f, 1, 1}, TextAlign::Center);
  y += static_cast<float>(size);
  r.DrawText(*font_, "Texto copiado al portapapeles", small, {panel.x + panel.width / 2, y},
             {0.8f, 0.85f, 1, 1}, TextAlign::Center);
  const Rect close = CloseButton(w, h);
  r.FillRect(close, kButton);
  r.DrawText(
      *font_, "Cerrar", size,
      {close.x + close.width / 2, close.y + (close.height - static_cast<float>(size) * 1.2f) / 2},
      Color::white(), TextAlign::Center);
}

void ShareSheet::Poll() {
  // Outcomes decided elsewhere are delivered here, before any input is looked at.
  if (state_ == State::Completing) {
    Finish(pending_);
    return;
  }
  if (state_ != State::Showing) return;
  auto& input = Input::Of(world_);
  if (input.GetKeyDown(SDLK_ESCAPE) || input.GetKeyDown(SDLK_AC_BACK)) {
    Finish(ShareResult::Dismissed);
    // Nothing more may be read after Finish: its callback may already have started another share.
    return;
  }
  const auto screen = world_.Service<RenderSystem>().ScreenSize();
  for (const auto& p : input.pointers()) {
    if (!p.releasedThisFrame) continue;
    // A release on the button or outside the panel ends the share; one elsewhere on the panel is
    // ignored and the next pointer is tried.
    if (CloseButton(screen.width, screen.height).Contains(p.position)) {
      Finish(ShareResult::Shared);
      return;
    }
    if (!PanelRect(screen.width, screen.height).Contains(p.position)) {
      Finish(ShareResult::Dismissed);
      return;
    }
  }
}

void ShareSheet::Finish(ShareResult result) {
  // The overlay goes first, so Draw cannot run again once the texture and picture are gone.
  overlay_.Reset();
  texture_.reset();
  picture_ = {};
  state_ = State::Idle;
  // The callback is moved out and the state is Idle before it is called, so it may call Share
  // again. Clearing done_ afterwards would wipe the new share's callback.
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) {
    try {
      done(result);
    } catch (const std::exception& e) {
      Log::Error("Exception in the share completion: {}", e.what());
    }
  }
}

}  // namespace engine

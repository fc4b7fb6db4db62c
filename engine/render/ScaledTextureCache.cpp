/*
 * Keeps copies of texture regions already scaled and mirrored to the size they are drawn at, so
 * that drawing them is a plain 1:1 copy. Get answers from the table or, on a miss, makes room,
 * builds the copy in a shared scratch buffer and books its bytes. NextFrame advances the counter
 * that dates each use, and both the idle sweep and the eviction in MakeRoom go by those dates. An
 * empty copy tells the caller to draw some other way.
 */
#include "engine/render/ScaledTextureCache.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Bits of Key::look. The flips are baked into the pixels, while turned only selects the texture's
// scale mode, so a turned and an unturned copy of one size are separate entries.
constexpr int kFlipX = 1, kFlipY = 2, kTurned = 4;
constexpr std::size_t kKeptScratch = 512 * 512;  // pixels

bool Supports(SDL_Renderer* renderer, Uint32 format) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == format) return true;
  return false;
}

// The kept pixels are ARGB8888, which is XRGB8888 (RGB888) with alpha: a screen in RGB888 takes
// opaque copies byte for byte, and SDL then copies rows without converting.
Uint32 OpaqueFormat(SDL_Renderer* renderer) {
  // A renderer without a window has no screen format to match and falls through to ARGB8888.
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 screen = window ? SDL_GetWindowPixelFormat(window) : 0;
  if (screen == SDL_PIXELFORMAT_RGB888 && Supports(renderer, screen)) return screen;
  return SDL_PIXELFORMAT_ARGB8888;
}

void Mirror(std::uint32_t* pixels, int w, int h, int flip) {
  if (flip & kFlipX)
    for (int y = 0; y < h; ++y) std::reverse(pixels + y * w, pixels + (y + 1) * w);
  // Swaps rows from the outside in; with h = 5, rows 0 and 4 then 1 and 3 change places and row 2
  // stays.
  if (flip & kFlipY)
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(pixels + y * w, pixels + (y + 1) * w, pixels + (h - 1 - y) * w);
}

}  // namespace

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
  for (const int v : {k.region.x, k.region.y, k.region.w, k.region.h, k.width, k.height, k.look})
    h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
  // Folds the high bits into the low ones, which the multiplications mix least.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

ScaledTextureCache::ScaledTextureCache(SDL_Renderer* renderer)
    : renderer_(renderer),
      opaqueFormat_(OpaqueFormat(renderer)),
      blendedFormat_(SDL_PIXELFORMAT_ARGB8888) {}

ScaledTextureCache::~ScaledTextureCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.copy.texture);
}

void ScaledTextureCache::NextFrame() {
  ++frame_;
  // A scene's first frame makes many copies in a row: the scratch stays as large as the largest
  // for that frame, then goes back to its kept size.
  if (scratchSize_ > kKeptScratch) {
    scratch_.reset();
    scratchSize_ = 0;
  }
  // The sweep runs once every kIdleFrames frames, so a copy goes when it has been unused for
  // between kIdleFrames and 2 * kIdleFrames - 1 frames.
  if (frame_ % kIdleFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Taken first, because Drop erases the entry and invalidates its iterator.
    auto next = std::next(it);
    if (frame_ - it->second.lastUse >= kIdleFrames) Drop(it);
    it = next;
  }
}

ScaledTextureCache::Copy ScaledTextureCache::Get(const Texture& source, const SDL_Rect& region,
                                                 int width, int height, bool flipX, bool flipY,
                                                 bool turned) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !source.Pixels())
    return {};
  const Key key{source.Id(), region, width, height,
                (flipX ? kFlipX : 0) | (flipY ? kFlipY : 0) | (turned ? kTurned : 0)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    // Dating the hit with this frame also shields the copy from MakeRoom until the next one.
    it->second.lastUse = frame_;
    return it->second.copy;
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  // Refused before MakeRoom, so a request that is too large evicts nothing.
  if (bytes > kMaxCopyBytes) return {};
  MakeRoom(bytes);
  const Copy copy = Make(source, key);
  // A failed copy is not remembered: the next Get for the same key tries again.
  if (copy.texture) {
    entries_.emplace(key, Entry{copy, bytes, frame_});
    bytes_ += bytes;
  }
  return copy;
}

ScaledTextureCache::Copy ScaledTextureCache::Make(const Texture& source, const Key& key) {
  const int w = key.width, h = key.height;
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  // Not zeroed: the blit or the stretch writes every pixel.
  if (scratchSize_ < pixels) {
    scratch_.reset(new std::uint32_t[pixels]);
    scratchSize_ = pixels;
  }
  std::uint32_t* const scratch = scratch_.get();
  SDL_Surface* from = const_cast<SDL_Surface*>(source.Pixels());
  // The surface only wraps the scratch pixels, so freeing it below leaves them for the mirror, the
  // scan and the upload.
  SDL_Surface* to =
      SDL_CreateRGBSurfaceWithFormatFrom(scratch, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  bool opaque = true;
  const auto fail = [&](const char* what) {
    if (!reportedFailure_)
      Log::Warning("Cannot make a {}x{} copy of '{}' ({}): {}; drawing it stretched", w, h,
                   source.Name(), what, SDL_GetError());
    reportedFailure_ = true;
  };
  if (!to) {
    fail("surface");
    return {};
  }
  SDL_Rect region = key.region;
  int result;
  if (region.w == w && region.h == h) {
    // Without blending, the blit replaces the uninitialised scratch pixels, alpha included,
    // instead of mixing with them.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    result = SDL_BlitSurface(from, &region, to, nullptr);
  } else {
    result = SDL_SoftStretchLinear(from, &region, to, nullptr);
  }
  SDL_FreeSurface(to);
  if (result != 0) {
    fail("scaling");
    return {};
  }
  Mirror(scratch, w, h, key.look);
  // Alpha is the top byte; a single pixel below 255 makes the whole copy a blended one.
  for (std::size_t i = 0; i < pixels; ++i)
    if ((scratch[i] >> 24) != 0xff) {
      opaque = false;
      break;
    }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, opaque ? opaqueFormat_ : blendedFormat_,
                                           SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture || SDL_UpdateTexture(texture, nullptr, scratch, w * 4) != 0) {
    fail("texture");
    if (texture) SDL_DestroyTexture(texture);
    return {};
  }
  // Drawn 1:1, nearest keeps an accelerated renderer from smoothing it again; turned, smoothed.
  SDL_SetTextureScaleMode(texture, key.look & kTurned ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // Renderer2D::Copy switches an opaque copy to blending when the tint is translucent, going by
  // the flag returned here.
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return {texture, opaque};
}

void ScaledTextureCache::MakeRoom(std::size_t bytes) {
  // The budget is soft: if even the oldest entry was used this frame, they all were, and the new
  // copy is made over the limit.
  while (bytes_ + bytes > kMaxBytes && !entries_.empty()) {
    auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    // Copies drawn this frame stay: SDL may still hold them in its queue of draws.
    if (oldest->second.lastUse == frame_) return;
    Drop(oldest);
  }
}

void ScaledTextureCache::Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
  SDL_DestroyTexture(it->second.copy.texture);
  bytes_ -= it->second.bytes;
  entries_.erase(it);
}

}  // namespace engine

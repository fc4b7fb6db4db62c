// Copies of texture regions rescaled once to the whole-pixel size they are drawn at (and mirrored
// when drawn mirrored), so that drawing them is a 1:1 copy: SDL's software renderer otherwise
// stretches into a fresh temporary surface and blends it, per sprite and per frame. A copy that
// has no transparent pixel is kept in the screen's own pixel format and drawn without blending.
//
// A copy is made on first use, smoothed the way SDL stretches (bilinear), and kept while used;
// past kMaxBytes the copies unused for longest go, and copies unused for kIdleFrames frames go at
// the next sweep, so a resize or a finished animation leaves nothing behind for long. Belongs to
// the renderer it was made with and must go before it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <SDL_rect.h>

#include "engine/render/Texture.h"

namespace engine {

class ScaledTextureCache {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;
  static constexpr std::uint64_t kIdleFrames = 600;
  // Larger copies (a layer stretched over many screens) are not made: Renderer2D draws such a
  // texture in tiles.
  static constexpr int kMaxSide = 4096;
  static constexpr std::size_t kMaxCopyBytes = std::size_t{16} << 20;

  struct Copy {
    SDL_Texture* texture = nullptr;  // null: no copy, draw the source stretched
    bool opaque = false;             // needs no blending unless tinted translucent
  };

  explicit ScaledTextureCache(SDL_Renderer* renderer);
  ~ScaledTextureCache();
  ScaledTextureCache(const ScaledTextureCache&) = delete;
  ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

  // `region` of `source` at `width` x `height` pixels, mirrored as asked; `turned` for a copy
  // drawn rotated, which SDL then smooths (others are copied 1:1, nearest). A failure to make the
  // copy is logged once and answered with no copy.
  Copy Get(const Texture& source, const SDL_Rect& region, int width, int height, bool flipX,
           bool flipY, bool turned);
  // Called once per drawn frame: the clock of "unused for longest".
  void NextFrame();

  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Key {
    std::uint64_t texture;
    SDL_Rect region;
    int width, height;
    int look;  // kFlipX | kFlipY | kTurned
    bool operator==(const Key& o) const {
      return texture == o.texture && region.x == o.region.x && region.y == o.region.y &&
             region.w == o.region.w && region.h == o.region.h && width == o.width &&
             height == o.height && look == o.look;
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    Copy copy;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
  };

  Copy Make(const Texture& source, const Key& key);
  void MakeRoom(std::size_t bytes);
  void Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);

  SDL_Renderer* renderer_;
  Uint32 opaqueFormat_;   // the screen's format
  Uint32 blendedFormat_;  // the same layout with alpha
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unique_ptr<std::uint32_t[]> scratch_;  // the copy being made, reused
  std::size_t scratchSize_ = 0;               // pixels
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace engine

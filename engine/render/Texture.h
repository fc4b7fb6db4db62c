// An image on the GPU (or in the software renderer's memory), owned: the SDL texture is destroyed
// with this object. Belongs to the renderer that made it and must not outlive it. A copy of the
// pixels stays in memory (ARGB8888), so scaled copies and silhouettes can be made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/SdlTypes.h"

namespace engine {

class Texture {
 public:
  // The largest image Load reads: the side common GPUs take, and 64 MiB of pixels. The size is
  // read from the PNG header and checked before anything is decoded.
  static constexpr std::uint32_t kMaxSide = 8192;              // pixels
  static constexpr std::uint64_t kMaxPixels = 4096ull * 4096;  // width x height
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  // Loads a PNG. Throws LoadError naming the file when it is missing, not a regular file, not a
  // PNG, larger than the maxima above or cannot be decoded, and std::runtime_error when it cannot
  // become a texture.
  static Texture Load(SDL_Renderer* renderer, const std::filesystem::path& file);
  // The first half of Load, without a renderer, so any thread may run it: the file decoded to
  // ARGB8888 pixels, owned by the caller. Throws as Load does.
  static SDL_Surface* Decode(const std::filesystem::path& file);
  // The second half: uploads ARGB8888 pixels that Decode made, taking them over (freed on failure
  // too).
  static Texture FromPixels(SDL_Renderer* renderer, SDL_Surface* pixels, const std::string& name);
  // Uploads a surface (not taken over); `name` appears in errors.
  static Texture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name);
  // `texture`'s shape in white: every pixel white with its own alpha (drawn tinted, a hit flash).
  static Texture Silhouette(SDL_Renderer* renderer, const Texture& texture);

  Texture() = default;
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* Handle() const { return texture_; }
  // The pixels as uploaded, ARGB8888; null for an empty texture.
  const SDL_Surface* Pixels() const { return pixels_; }
  // Unique for the life of the process (addresses are reused, ids are not): the key of copies
  // made from this texture.
  std::uint64_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }

 private:
  Texture(SDL_Texture* texture, SDL_Surface* pixels, std::string name);
  void Release();

  SDL_Texture* texture_ = nullptr;
  SDL_Surface* pixels_ = nullptr;
  std::uint64_t id_ = 0;
  int width_ = 0, height_ = 0;
  std::string name_;
};

}  // namespace engine

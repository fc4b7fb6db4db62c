/*
 * Turns image files or surfaces into SDL textures, each paired with an ARGB8888 copy of its
 * pixels. Load() chains Decode(), which needs no renderer, and FromPixels(), which does;
 * FromSurface() converts first and then joins the same path. Both handles have a single owner,
 * passed on by moves and freed in Release().
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/ShownPath.h"
#include "engine/render/detail/ImageFile.h"

namespace engine {
namespace {

// Counting starts at 1, which leaves 0 for empty and moved-from textures. The atomic keeps ids
// distinct even when threads ask at once.
std::uint64_t NextId() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

SDL_Surface* Texture::Decode(const std::filesystem::path& file) {
  SDL_Surface* surface = detail::LoadImageFile(file);
  SDL_Surface* pixels = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  // Also frees the original when the conversion failed, since pixels is then null and differs from
  // surface.
  if (pixels != surface) SDL_FreeSurface(surface);
  if (!pixels)
    throw std::runtime_error(
        fmt::format("cannot convert '{}': {}", ShownPath(file.string()), SDL_GetError()));
  return pixels;
}

Texture Texture::Load(SDL_Renderer* renderer, const std::filesystem::path& file) {
  return FromPixels(renderer, Decode(file), file.string());
}

// Owns `pixels` from the moment of the call: the failure path frees them, and on success the
// returned Texture does.
Texture Texture::FromPixels(SDL_Renderer* renderer, SDL_Surface* pixels, const std::string& name) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
  if (!texture) {
    SDL_FreeSurface(pixels);
    throw std::runtime_error(
        fmt::format("cannot make a texture of '{}': {}", name, SDL_GetError()));
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Drawn scaled only when turned or too large for a scaled copy (Renderer2D).
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return Texture(texture, pixels, name);
}

Texture Texture::Silhouette(SDL_Renderer* renderer, const Texture& texture) {
  const std::string name = texture.Name() + " (silhouette)";
  if (!texture.pixels_)
    throw std::runtime_error(fmt::format("cannot make '{}': the texture is empty", name));
  // Works on a duplicate, so the source texture's kept pixels stay as they were.
  SDL_Surface* surface = SDL_DuplicateSurface(texture.pixels_);
  if (!surface) throw std::runtime_error(fmt::format("cannot make '{}': {}", name, SDL_GetError()));
  // For ARGB8888 the mask is 0xFF000000. OR-ing in its complement fills red, green and blue and
  // leaves alpha: 0x80402010 becomes 0x80FFFFFF.
  const std::uint32_t alpha = surface->format->Amask;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are found through pitch, counted in bytes, because a row may be padded beyond its
    // width.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) row[x] |= ~alpha;
  }
  try {
    // FromSurface() makes its own copy, so the duplicate has to be freed here on success and in
    // the handler on failure.
    Texture silhouette = FromSurface(renderer, surface, name);
    SDL_FreeSurface(surface);
    return silhouette;
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
}

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                             const std::string& name) {
  // ARGB8888 is the first format of SDL's software and GL renderers: their blits need no
  // conversion, and scaled copies are cut from the kept pixels in that same layout.
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!pixels)
    throw std::runtime_error(fmt::format("cannot convert '{}': {}", name, SDL_GetError()));
  return FromPixels(renderer, pixels, name);
}

// Reads the size from `pixels`, which must not be null; FromPixels() is the only caller.
Texture::Texture(SDL_Texture* texture, SDL_Surface* pixels, std::string name)
    : texture_(texture),
      pixels_(pixels),
      id_(NextId()),
      width_(pixels->w),
      height_(pixels->h),
      name_(std::move(name)) {}

// Leaves the members dangling, so it suits only the destructor and move assignment, which
// overwrites them at once.
void Texture::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (pixels_) SDL_FreeSurface(pixels_);
}

Texture::~Texture() { Release(); }

// The source is left with null handles, so its destructor frees nothing, and with id 0, so no two
// textures share an id.
Texture::Texture(Texture&& other) noexcept
    : texture_(std::exchange(other.texture_, nullptr)),
      pixels_(std::exchange(other.pixels_, nullptr)),
      id_(std::exchange(other.id_, 0)),
      width_(other.width_),
      height_(other.height_),
      name_(std::move(other.name_)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  // Without this check, self-assignment would free the handles and then keep them.
  if (this != &other) {
    Release();
    texture_ = std::exchange(other.texture_, nullptr);
    pixels_ = std::exchange(other.pixels_, nullptr);
    id_ = std::exchange(other.id_, 0);
    width_ = other.width_;
    height_ = other.height_;
    name_ = std::move(other.name_);
  }
  return *this;
}

}  // namespace engine

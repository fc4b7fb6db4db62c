#include "engine/render/Texture.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include <SDL_image.h>
#include <fmt/format.h>

namespace engine {

Texture Texture::Load(SDL_Renderer* renderer, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw std::runtime_error(fmt::format("image '{}' not found", file.string()));
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (!surface)
    throw std::runtime_error(
        fmt::format("cannot read image '{}': {}", file.string(), IMG_GetError()));
  try {
    Texture texture = FromSurface(renderer, surface, file.string());
    SDL_FreeSurface(surface);
    return texture;
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
}

Texture Texture::LoadSilhouette(SDL_Renderer* renderer, const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded)
    throw std::runtime_error(
        fmt::format("cannot read image '{}': {}", file.string(), IMG_GetError()));
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!surface)
    throw std::runtime_error(
        fmt::format("cannot convert image '{}': {}", file.string(), SDL_GetError()));
  for (int y = 0; y < surface->h; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
  }
  try {
    Texture texture = FromSurface(renderer, surface, file.string() + " (silhouette)");
    SDL_FreeSurface(surface);
    return texture;
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
}

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                             const std::string& name) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (!texture)
    throw std::runtime_error(
        fmt::format("cannot make a texture of '{}': {}", name, SDL_GetError()));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Sprites are drawn scaled to the screen's pixels per unit, which rarely equals the art's.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return Texture(texture, surface->w, surface->h, name);
}

Texture::Texture(SDL_Texture* texture, int width, int height, std::string name)
    : texture_(texture), width_(width), height_(height), name_(std::move(name)) {}

Texture::~Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

Texture::Texture(Texture&& other) noexcept
    : texture_(std::exchange(other.texture_, nullptr)),
      width_(other.width_),
      height_(other.height_),
      name_(std::move(other.name_)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = std::exchange(other.texture_, nullptr);
    width_ = other.width_;
    height_ = other.height_;
    name_ = std::move(other.name_);
  }
  return *this;
}

}  // namespace engine

// An image on the GPU (or in the software renderer's memory), owned: the SDL texture is destroyed
// with this object. Belongs to the renderer that made it and must not outlive it.
#pragma once

#include <filesystem>
#include <string>

#include <SDL.h>

namespace engine {

class Texture {
 public:
  // Loads a PNG (any format SDL2_image reads). Throws std::runtime_error naming the file when it
  // is missing, cannot be decoded or cannot become a texture.
  static Texture Load(SDL_Renderer* renderer, const std::filesystem::path& file);
  // Uploads a surface (not taken over); `name` appears in errors.
  static Texture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name);
  // The PNG's shape in white: every pixel white with its own alpha (drawn tinted, a hit flash).
  static Texture LoadSilhouette(SDL_Renderer* renderer, const std::filesystem::path& file);

  Texture() = default;
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* Handle() const { return texture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }

 private:
  Texture(SDL_Texture* texture, int width, int height, std::string name);

  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string name_;
};

}  // namespace engine

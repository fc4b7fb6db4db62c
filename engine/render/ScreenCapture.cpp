/*
 * Reads the renderer's output into one reused RGBA image and can write it out as a PNG; SavePng
 * goes through Read, so it also replaces the image that Last returns.
 */
#include "engine/render/ScreenCapture.h"

#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>

namespace engine {

const Image& ScreenCapture::Read(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    throw std::runtime_error(fmt::format("cannot capture the screen: {}", SDL_GetError()));
  image_.width = w;
  image_.height = h;
  // Rows are packed without padding, so the buffer is w * h * 4 bytes and the pitch given to SDL
  // below has to stay w * 4.
  image_.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image_.pixels.data(),
                           w * 4) != 0)
    throw std::runtime_error(
        fmt::format("cannot capture the screen ({}x{}): {}", w, h, SDL_GetError()));
  // The screen is opaque, but some back buffers keep whatever alpha the clear or the blending left.
  for (std::size_t i = 3; i < image_.pixels.size(); i += 4) image_.pixels[i] = 255;
  return image_;
}

void ScreenCapture::SavePng(SDL_Renderer* renderer, const std::filesystem::path& file) {
  const Image* image = nullptr;
  try {
    image = &Read(renderer);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fmt::format("screenshot '{}': {}", file.string(), e.what()));
  }
  image->SavePng(file);
}

}  // namespace engine

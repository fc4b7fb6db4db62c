// Reads the frame drawn so far back into memory (RGBA, rows from the top). Call it after drawing
// and before Renderer2D::EndFrame: after presenting, an accelerated renderer's back buffer is
// undefined. The image's storage is kept and reused by the next capture of the same size.
#pragma once

#include <filesystem>

#include "engine/render/Image.h"
#include "engine/render/SdlTypes.h"

namespace engine {

class ScreenCapture {
 public:
  // Throws std::runtime_error with SDL's reason when the renderer cannot read its pixels.
  const Image& Read(SDL_Renderer* renderer);
  // Read, then Image::SavePng; errors name the file.
  void SavePng(SDL_Renderer* renderer, const std::filesystem::path& file);

  const Image& Last() const { return image_; }

 private:
  Image image_;
};

}  // namespace engine

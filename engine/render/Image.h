// Pixels in memory: 8-bit RGBA, rows from the top. What a screen capture reads back and what
// image tests load to check a saved PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/Rgba8.h"

namespace engine {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  // Transparent black outside the image.
  Rgba8 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  // Writes a PNG through a temporary file beside it, so a failed save leaves no half-written
  // file. Throws std::runtime_error naming the file.
  void SavePng(const std::filesystem::path& file) const;
  // Reads as Texture::Load does (the same checks and maxima). Throws LoadError naming the file
  // when it is missing or not an image it can read.
  static Image LoadPng(const std::filesystem::path& file);
};

}  // namespace engine

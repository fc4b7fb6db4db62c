/*
 * Moves an Image between memory and PNG files through SDL surfaces. SavePng lends its pixels to a
 * surface, encodes that to a sibling file and renames it over the target; LoadPng decodes,
 * converts to RGBA and copies the rows out without padding. Failures surface as exceptions.
 */
#include "engine/render/Image.h"

#include <cstring>
#include <stdexcept>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "engine/core/ShownPath.h"
#include "engine/render/detail/ImageFile.h"

namespace engine {

void Image::SavePng(const std::filesystem::path& file) const {
  // SDL will read height rows of width * 4 bytes from the buffer, so a shorter one would be
  // overrun; 2x3 needs exactly 24 bytes. The cast comes first so that the product is not computed
  // in int.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4)
    throw std::runtime_error(
        fmt::format("cannot save PNG '{}': the image is empty or its pixels do not match {}x{}",
                    ShownPath(file.string()), width, height));
  // The file is written beside and renamed over the target, which would replace a folder's
  // entry or a device node, and fail with SDL's stale error text.
  std::error_code status;
  if (std::filesystem::exists(file, status) && !std::filesystem::is_regular_file(file, status))
    throw std::runtime_error(fmt::format(
        "cannot save PNG '{}': something other than a file is there", ShownPath(file.string())));
  // The surface borrows the pixels rather than copying them, so they must outlive it, and freeing
  // it leaves them alone. The const_cast only suits SDL's signature, as saving just reads.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height,
                                         32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface)
    throw std::runtime_error(
        fmt::format("cannot save PNG '{}': {}", ShownPath(file.string()), SDL_GetError()));
  std::filesystem::path temporary = file;
  // Appends to the whole name, "shot.png" to "shot.png.part", which keeps it in the target's
  // folder so the rename need not cross filesystems.
  temporary += ".part";
  const int saved = IMG_SavePNG(surface, temporary.string().c_str());
  SDL_FreeSurface(surface);
  std::error_code ec;
  if (saved != 0) {
    // Copied before the clean-up, as later calls may replace SDL's error text.
    std::string reason = IMG_GetError();
    std::filesystem::remove(temporary, ec);
    throw std::runtime_error(
        fmt::format("cannot save PNG '{}': {}", ShownPath(file.string()), reason));
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw std::runtime_error(
        fmt::format("cannot save PNG '{}': {}", ShownPath(file.string()), ec.message()));
  }
}

Image Image::LoadPng(const std::filesystem::path& file) {
  SDL_Surface* loaded = detail::LoadImageFile(file);
  // The conversion makes a separate surface, so the decoded one can go at once, whether or not
  // this succeeded.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba)
    throw std::runtime_error(
        fmt::format("cannot convert image '{}': {}", ShownPath(file.string()), SDL_GetError()));
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Copied row by row because a surface's pitch may exceed width * 4, while Image::At expects rows
  // with no gap.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine

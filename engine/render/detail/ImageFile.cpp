/*
 * Reads a PNG file into an SDL surface that the caller must free. The whole file is loaded into
 * memory, and its signature and the dimensions in its header are checked before SDL_image decodes
 * it, so an oversized image is refused without allocating its pixels. Failures are reported as
 * LoadError with the file's path.
 */
#include "engine/render/detail/ImageFile.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <SDL_image.h>
#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/ReadFile.h"
#include "engine/core/ShownPath.h"
#include "engine/render/Texture.h"

namespace engine::detail {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// 8 bytes of signature, 8 of chunk length and type, 4 each of width and height.
constexpr std::size_t kIhdrEnd = 24;  // signature, chunk length and type, width, height

// Each byte is widened to 32 bits before shifting, so a high first byte can't overflow a signed
// int. Bytes 0, 0, 4, 0 give 1024.
std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

}  // namespace

SDL_Surface* LoadImageFile(const std::filesystem::path& file) {
  const std::string shown = ShownPath(file.string());
  std::error_code ec;
  // The error_code overload doesn't throw; if the query fails, the read below decides.
  if (std::filesystem::is_directory(file, ec))
    throw LoadError(fmt::format("image '{}' not found (a folder is there)", shown));
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = ReadFileIfExists(file, Texture::kMaxFileBytes);
  } catch (const std::exception& e) {
    throw LoadError(fmt::format("cannot read image '{}': {}", shown, e.what()));
  }
  if (!bytes) throw LoadError(fmt::format("image '{}' not found", shown));
  const std::vector<std::uint8_t>& b = *bytes;
  // The size test comes first and keeps every header read, up to byte 23, inside the buffer.
  if (b.size() < kIhdrEnd || std::memcmp(b.data(), kPngSignature, sizeof kPngSignature) != 0 ||
      std::memcmp(b.data() + 12, "IHDR", 4) != 0)
    throw LoadError(fmt::format("cannot read image '{}': not a PNG image ({} bytes, no PNG header)",
                                shown, b.size()));
  const std::uint32_t width = BigEndian(b.data() + 16), height = BigEndian(b.data() + 20);
  // The product is taken in 64 bits. 8192x2048 is exactly kMaxPixels and passes; 8192x4096 has
  // legal sides but fails.
  if (width == 0 || height == 0 || width > Texture::kMaxSide || height > Texture::kMaxSide ||
      std::uint64_t{width} * height > Texture::kMaxPixels)
    throw LoadError(fmt::format(
        "cannot read image '{}': it is {}x{} pixels; an image is at most {} pixels a side and {} "
        "in all",
        shown, width, height, Texture::kMaxSide, Texture::kMaxPixels));
  // The stream reads straight from `bytes` without copying, so the buffer must outlive the
  // decoding.
  SDL_RWops* stream = SDL_RWFromConstMem(b.data(), static_cast<int>(b.size()));
  SDL_Surface* surface = stream ? IMG_LoadPNG_RW(stream) : nullptr;
  // IMG_LoadPNG_RW doesn't close the stream, so it is closed here whether or not decoding worked.
  if (stream) SDL_RWclose(stream);
  if (!surface) throw LoadError(fmt::format("cannot read image '{}': {}", shown, IMG_GetError()));
  return surface;
}

}  // namespace engine::detail

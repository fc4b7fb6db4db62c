// Decoding the PNG files the game draws and checks. The file is read as every input is (a regular
// file, at most Texture::kMaxFileBytes), and the size its header claims is checked against
// Texture::kMaxSide and Texture::kMaxPixels before a pixel is decoded, so a damaged or hostile
// header fails at once instead of taking gigabytes.
#pragma once

#include <filesystem>

#include "engine/render/SdlTypes.h"

namespace engine::detail {

// The decoded image (freed by the caller). Throws LoadError naming the file: "image '…'
// not found", "… is not a PNG image", "… is 50000x50000 pixels, more than …", "cannot read image
// '…': <decoder's reason>".
SDL_Surface* LoadImageFile(const std::filesystem::path& file);

}  // namespace engine::detail

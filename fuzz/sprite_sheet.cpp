// Sprite sheet descriptions, read beside copies of the game's sheet images on a software
// renderer. Every input loads or throws std::runtime_error naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include <SDL.h>

#include "FuzzFiles.h"
#include "engine/render/SpriteSheet.h"

namespace {

struct Sheets {
  std::filesystem::path dir = fuzz::ScratchFolder("sheet");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

  Sheets() {
    if (!renderer) std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(ZANDREL_ASSET_DIR "/sprites"))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Sheets sheets;
  const std::filesystem::path file = sheets.dir / "sheet.json";
  fuzz::WriteBytes(file, data, size);
  try {
    engine::SpriteSheet::Load(sheets.renderer, file);
  } catch (const std::runtime_error&) {
  }
  return 0;
}

/*
 * Maps sheet names to loaded sheets and reads a sheet from the folder on its first request.
 * FindSprite splits a reference and leaves loading and name checks to Get.
 */
#include "engine/render/SpriteSheetCache.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace engine {

SpriteSheetCache::SpriteSheetCache(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

const SpriteSheet& SpriteSheetCache::Get(std::string_view name) {
  if (auto it = sheets_.find(name); it != sheets_.end()) return *it->second;
  // Names come from scene data: keep them inside the folder.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
      name == "..")
    throw std::invalid_argument(fmt::format(
        "sprite sheet name '{}' must be a plain file name in '{}'", name, folder_.string()));
  // Load runs before the map is touched, so a throw leaves no entry behind. Sheets are held by
  // pointer and stay in place as more are added.
  auto sheet = SpriteSheet::Load(renderer_, folder_ / (std::string(name) + ".json"));
  return *sheets_.emplace(std::string(name), std::move(sheet)).first->second;
}

const Sprite& SpriteSheetCache::FindSprite(std::string_view reference) {
  const auto slash = reference.find('/');
  if (slash == std::string_view::npos)
    throw std::invalid_argument(
        fmt::format("sprite reference '{}' must read \"sheet/frame\"", reference));
  // Splits at the first slash: "runner/run_0" gives "runner" and "run_0", and "a/b/c" gives frame
  // "b/c" of sheet "a".
  return Get(reference.substr(0, slash)).Get(reference.substr(slash + 1));
}

}  // namespace engine

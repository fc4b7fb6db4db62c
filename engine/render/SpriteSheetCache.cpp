#include "engine/render/SpriteSheetCache.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/ShownPath.h"

namespace engine {

SpriteSheetCache::SpriteSheetCache(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

SpriteSheetCache::FileState SpriteSheetCache::StateOf(const std::filesystem::path& file) {
  std::error_code ec;
  FileState state;
  state.size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  state.written = std::filesystem::last_write_time(file, ec);
  state.exists = !ec;
  return state;
}

const SpriteSheet& SpriteSheetCache::Get(std::string_view name) {
  if (auto it = sheets_.find(name); it != sheets_.end()) return *it->second;
  // Names come from scene data: keep them inside the folder.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
      name == "..")
    throw std::invalid_argument(
        fmt::format("sprite sheet name '{}' must be a plain file name in '{}'", ShownPath(name),
                    ShownPath(folder_.string())));
  const std::filesystem::path json = folder_ / (std::string(name) + ".json");
  if (auto it = failed_.find(name); it != failed_.end()) {
    const Failure& f = it->second;
    if (StateOf(json) == f.json && (f.image.empty() || StateOf(f.image) == f.png))
      throw SheetLoadError(std::string(name), f.what);
    failed_.erase(it);
  }
  Failure failure{{}, {}, StateOf(json), {}};
  try {
    auto sheet = SpriteSheet::Load(renderer_, json, &failure.image);
    return *sheets_.emplace(std::string(name), std::move(sheet)).first->second;
  } catch (const std::runtime_error& e) {
    failure.what = e.what();
    if (!failure.image.empty()) failure.png = StateOf(failure.image);
    failed_.emplace(std::string(name), std::move(failure));
    throw SheetLoadError(std::string(name), e.what());
  }
}

const Sprite& SpriteSheetCache::FindSprite(std::string_view reference) {
  const auto slash = reference.find('/');
  if (slash == std::string_view::npos)
    throw std::invalid_argument(
        fmt::format("sprite reference '{}' must read \"sheet/frame\"", ShownPath(reference)));
  return Get(reference.substr(0, slash)).Get(reference.substr(slash + 1));
}

}  // namespace engine

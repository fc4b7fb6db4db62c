#include "engine/render/SpriteSheetCache.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace engine {

SpriteSheetCache::SpriteSheetCache(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

namespace {

// Names come from scene data: keep them inside the folder.
bool PlainName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
         name != "..";
}

}  // namespace

const SpriteSheet& SpriteSheetCache::Get(std::string_view name) {
  if (auto it = sheets_.find(name); it != sheets_.end()) return *it->second;
  if (!PlainName(name))
    throw std::invalid_argument(fmt::format(
        "sprite sheet name '{}' must be a plain file name in '{}'", name, folder_.string()));
  std::unique_ptr<SpriteSheet> sheet;
  if (auto it = preloads_.find(name); it != preloads_.end()) {
    auto decoding = std::move(it->second);
    preloads_.erase(it);
    sheet = decoding.get();  // waits for the worker, or decodes here; rethrows its error
    sheet->Upload(renderer_);
  } else {
    sheet = SpriteSheet::Load(renderer_, folder_ / (std::string(name) + ".json"));
  }
  return *sheets_.emplace(std::string(name), std::move(sheet)).first->second;
}

void SpriteSheetCache::Preload(std::string_view name) {
  if (!PlainName(name) || sheets_.count(name) || preloads_.count(name)) return;
  const std::string key(name);
  preloads_.emplace(key, std::async(threaded_ ? std::launch::async : std::launch::deferred,
                                    &SpriteSheet::Decode, folder_ / (key + ".json")));
  if (!threaded_) waiting_.push_back(key);
}

bool SpriteSheetCache::DecodeOnePreload() {
  while (!waiting_.empty()) {
    auto it = preloads_.find(waiting_.front());
    waiting_.pop_front();
    if (it == preloads_.end()) continue;  // Get() took it meanwhile
    it->second.wait();                    // a deferred decode runs here
    return true;
  }
  return false;
}

void SpriteSheetCache::Clear() {
  sheets_.clear();
  preloads_.clear();  // waits for workers still decoding
  waiting_.clear();
}

const Sprite& SpriteSheetCache::FindSprite(std::string_view reference) {
  const auto slash = reference.find('/');
  if (slash == std::string_view::npos)
    throw std::invalid_argument(
        fmt::format("sprite reference '{}' must read \"sheet/frame\"", reference));
  return Get(reference.substr(0, slash)).Get(reference.substr(slash + 1));
}

}  // namespace engine

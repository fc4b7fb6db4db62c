#include "engine/render/SpriteSheetCache.h"

#include <chrono>
#include <stdexcept>
#include <system_error>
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
  const std::filesystem::path file = folder_ / (key + ".json");
  std::future<std::unique_ptr<SpriteSheet>> decoding;
  if (threaded_) {
    try {
      decoding = std::async(std::launch::async, &SpriteSheet::Decode, file);
    } catch (const std::system_error&) {
      threaded_ = false;  // a build without threads: decode a sheet a frame instead
    }
  }
  if (!threaded_) decoding = std::async(std::launch::deferred, &SpriteSheet::Decode, file);
  preloads_.emplace(key, std::move(decoding));
  waiting_.push_back(key);
}

bool SpriteSheetCache::PrepareOne() {
  for (auto name = waiting_.begin(); name != waiting_.end();) {
    auto it = preloads_.find(*name);
    if (it == preloads_.end()) {  // Get() took it meanwhile
      name = waiting_.erase(name);
      continue;
    }
    if (threaded_ && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++name;
      continue;
    }
    const std::string key = *name;
    waiting_.erase(name);
    try {
      Get(key);
    } catch (const std::exception&) {
    }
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

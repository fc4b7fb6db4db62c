/*
 * Hands out sprite sheets by name, reading each from disk on first request and keeping it in
 * sheets_. Get() is the one place where a sheet or a failure is recorded: PrepareNext() and
 * FindSprite() go through it. Preload() only starts a decode and queues its name, so a name may
 * linger in waiting_ after Get() has taken its entry from preloads_. Failures are stored with file
 * states, and StillFailing() compares those before a new attempt.
 */
#include "engine/render/SpriteSheetCache.h"

#include <chrono>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/ShownPath.h"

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

// A file that is missing or can't be queried gives the default state, so two looks at an absent
// file compare equal and the failure stands until the file appears.
SpriteSheetCache::FileState SpriteSheetCache::StateOf(const std::filesystem::path& file) {
  std::error_code ec;
  FileState state;
  state.size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  state.written = std::filesystem::last_write_time(file, ec);
  state.exists = !ec;
  return state;
}

// Runs on a worker or inside future.get(), and turns a load error into text. decoded.image is
// filled in even on failure, once the description has named it, so Get() can watch that file too.
SpriteSheetCache::Decoded SpriteSheetCache::Decode(const std::filesystem::path& json) {
  Decoded decoded;
  try {
    decoded.sheet = SpriteSheet::Decode(json, &decoded.image);
  } catch (const std::runtime_error& e) {
    decoded.error = e.what();
  }
  return decoded;
}

std::filesystem::path SpriteSheetCache::JsonOf(std::string_view name) const {
  return folder_ / (std::string(name) + ".json");
}

bool SpriteSheetCache::StillFailing(std::string_view name, const std::filesystem::path& json) {
  auto it = failed_.find(name);
  if (it == failed_.end()) return false;
  const Failure& f = it->second;
  // With no image path known, only the description can have caused the failure, so it alone is
  // compared.
  if (StateOf(json) == f.json && (f.image.empty() || StateOf(f.image) == f.png)) return true;
  failed_.erase(it);
  return false;
}

const SpriteSheet& SpriteSheetCache::Get(std::string_view name) {
  if (auto it = sheets_.find(name); it != sheets_.end()) return *it->second;
  if (!PlainName(name))
    throw std::invalid_argument(
        fmt::format("sprite sheet name '{}' must be a plain file name in '{}'", ShownPath(name),
                    ShownPath(folder_.string())));
  const std::filesystem::path json = JsonOf(name);
  // True means the entry is still in failed_, so the find() below can be dereferenced.
  if (StillFailing(name, json))
    throw SheetLoadError(std::string(name), failed_.find(name)->second.what);
  // The state is taken before reading: an edit made during the load then differs from it and
  // allows another try.
  Failure failure{{}, {}, StateOf(json), {}};
  try {
    std::unique_ptr<SpriteSheet> sheet;
    if (auto it = preloads_.find(name); it != preloads_.end()) {
      // Moved out and erased first, so a failing sheet leaves no used-up future behind under its
      // name.
      Preloading preload = std::move(it->second);
      preloads_.erase(it);
      failure.json = preload.json;
      Decoded decoded = preload.decoded.get();  // waits for the worker, or decodes here
      failure.image = std::move(decoded.image);
      // Rethrown here so that worker failures reach the same handler as direct loads.
      if (!decoded.sheet) throw std::runtime_error(decoded.error);
      sheet = std::move(decoded.sheet);
      sheet->Upload(renderer_);
    } else {
      sheet = SpriteSheet::Load(renderer_, json, &failure.image);
    }
    // The map holds pointers, so the returned reference stays good while other sheets are added,
    // until Clear().
    return *sheets_.emplace(std::string(name), std::move(sheet)).first->second;
  } catch (const std::runtime_error& e) {
    failure.what = e.what();
    if (!failure.image.empty()) failure.png = StateOf(failure.image);
    // emplace would keep an older entry, but StillFailing() has already erased any outdated one.
    failed_.emplace(std::string(name), std::move(failure));
    throw SheetLoadError(std::string(name), e.what());
  }
}

void SpriteSheetCache::Preload(std::string_view name) {
  if (!PlainName(name) || sheets_.count(name) || preloads_.count(name)) return;
  const std::string key(name);
  const std::filesystem::path file = JsonOf(name);
  if (StillFailing(name, file)) return;
  Preloading preload;
  preload.json = StateOf(file);
  if (threaded_) {
    try {
      preload.decoded = std::async(std::launch::async, &SpriteSheetCache::Decode, file);
    } catch (const std::system_error&) {
      threaded_ = false;  // a build without threads: decode a sheet a frame instead
    }
  }
  // Also reached right after a failed thread start. A deferred decode runs only when Get() asks
  // the future for its result.
  if (!threaded_)
    preload.decoded = std::async(std::launch::deferred, &SpriteSheetCache::Decode, file);
  preloads_.emplace(key, std::move(preload));
  waiting_.push_back(key);
}

bool SpriteSheetCache::PrepareNext(bool wait) {
  for (auto name = waiting_.begin(); name != waiting_.end();) {
    auto it = preloads_.find(*name);
    if (it == preloads_.end()) {  // Get() took it meanwhile
      name = waiting_.erase(name);
      continue;
    }
    // A deferred future never reports ready, so the test is bypassed when threaded_ is false.
    if (threaded_ && !wait &&
        it->second.decoded.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++name;
      continue;
    }
    // Copied because the erase destroys the queued string.
    const std::string key = *name;
    waiting_.erase(name);
    try {
      Get(key);
    } catch (const std::exception&) {
      // Remembered in failed_: the Get() that needs the sheet reports it.
    }
    // True after a failure as well: a name was used up, so PrepareAll() carries on and still ends.
    return true;
  }
  return false;
}

void SpriteSheetCache::Clear() {
  sheets_.clear();
  failed_.clear();
  preloads_.clear();  // waits for workers still decoding
  waiting_.clear();
}

const Sprite& SpriteSheetCache::FindSprite(std::string_view reference) {
  // Split at the first slash: "a/b/c" asks sheet "a" for frame "b/c".
  const auto slash = reference.find('/');
  if (slash == std::string_view::npos)
    throw std::invalid_argument(
        fmt::format("sprite reference '{}' must read \"sheet/frame\"", ShownPath(reference)));
  return Get(reference.substr(0, slash)).Get(reference.substr(slash + 1));
}

}  // namespace engine

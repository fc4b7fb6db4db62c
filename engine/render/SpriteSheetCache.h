// Sprite sheets loaded by name from one folder (assets/sprites), each once: "runner" is
// <folder>/runner.json with its PNG. A failed load is not cached, so a fixed file loads next time.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/render/SpriteSheet.h"

namespace engine {

class SpriteSheetCache {
 public:
  SpriteSheetCache(SDL_Renderer* renderer, std::filesystem::path folder);

  // Throws std::runtime_error naming the file when the sheet cannot be loaded, and
  // std::invalid_argument when `name` is not a plain file stem (empty, or with a path in it).
  const SpriteSheet& Get(std::string_view name);
  // "sheet/frame", e.g. "runner/run_0". Throws as Get does, and std::out_of_range for an unknown
  // frame.
  const Sprite& FindSprite(std::string_view reference);
  // Drops every sheet; sprites handed out before become invalid.
  void Clear() { sheets_.clear(); }

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> sheets_;
};

}  // namespace engine

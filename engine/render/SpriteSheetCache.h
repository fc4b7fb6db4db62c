// Sprite sheets loaded by name from one folder (assets/sprites), each once: "runner" is
// <folder>/runner.json with its PNG. A failed load is remembered with the state of its files, so
// a bad sheet is read (and its image decoded) once, not at every lookup, and loads again once its
// description or image has changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/render/SpriteSheet.h"

namespace engine {

// A sheet that could not be loaded; the text names its file and what is wrong.
class SheetLoadError : public std::runtime_error {
 public:
  SheetLoadError(std::string sheet, const std::string& what)
      : std::runtime_error(what), sheet_(std::move(sheet)) {}
  const std::string& sheet() const { return sheet_; }

 private:
  std::string sheet_;
};

class SpriteSheetCache {
 public:
  SpriteSheetCache(SDL_Renderer* renderer, std::filesystem::path folder);

  // Throws SheetLoadError naming the file when the sheet cannot be loaded, and
  // std::invalid_argument when `name` is not a plain file stem (empty, or with a path in it).
  const SpriteSheet& Get(std::string_view name);
  // "sheet/frame", e.g. "runner/run_0". Throws as Get does, and std::out_of_range for an unknown
  // frame.
  const Sprite& FindSprite(std::string_view reference);
  // Drops every sheet; sprites handed out before become invalid.
  void Clear() {
    sheets_.clear();
    failed_.clear();
  }

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  // What a file looked like when its sheet failed: a change means it may load now.
  struct FileState {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    bool exists = false;
    bool operator==(const FileState&) const = default;
  };
  struct Failure {
    std::string what;
    std::filesystem::path image;  // empty when the description did not get that far
    FileState json, png;
  };
  static FileState StateOf(const std::filesystem::path& file);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> sheets_;
  std::map<std::string, Failure, std::less<>> failed_;
};

}  // namespace engine

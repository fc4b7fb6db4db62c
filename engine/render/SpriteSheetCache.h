// Sprite sheets loaded by name from one folder (assets/sprites), each once: "runner" is
// <folder>/runner.json with its PNG. A failed load is remembered with the state of its files, so
// a bad sheet is read (and its image decoded) once, not at every lookup, and loads again once its
// description or image has changed.
// Preload() decodes sheets ahead of their first use on worker threads, or where there are none
// (the web) one a call of PrepareOne(), which the frame loop makes once a frame; PrepareOne() also
// uploads one decoded sheet to the renderer, so a scene loading in the background spreads that
// over frames too. What is not ready yet when Get() asks is finished there. Main thread only (the
// workers touch no state of the cache).
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/render/SdlTypes.h"
#include "engine/render/SpriteSheet.h"

namespace engine {

// A sheet that could not be loaded; the text names its file and what is wrong.
class SheetLoadError : public LoadError {
 public:
  SheetLoadError(std::string sheet, const std::string& what)
      : LoadError(what), sheet_(std::move(sheet)) {}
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
  // Starts decoding the sheet `name` unless it is loaded, under way or failed with its files
  // unchanged. A bad name or file is reported by the Get() that needs it, not here.
  void Preload(std::string_view name);
  // Makes one preloaded sheet ready to draw: with workers, uploads one whose decoding finished;
  // without, decodes and uploads the oldest waiting. False when there was none. A sheet that fails
  // is remembered as a failed Get() is, and the Get() that needs it reports why.
  bool PrepareOne() { return PrepareNext(false); }
  // Makes every preloaded sheet ready, waiting for the workers still decoding.
  void PrepareAll() {
    while (PrepareNext(true)) {
    }
  }
  void SetThreaded(bool on) { threaded_ = on; }
  // Drops every sheet; sprites handed out before become invalid.
  void Clear();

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
  // What a worker hands back: the sheet, or why it failed; the image path either way once known.
  struct Decoded {
    std::unique_ptr<SpriteSheet> sheet;
    std::filesystem::path image;
    std::string error;
  };
  struct Preloading {
    std::future<Decoded> decoded;
    FileState json;  // as it was when the decoding started
  };
  static FileState StateOf(const std::filesystem::path& file);
  static Decoded Decode(const std::filesystem::path& json);
  std::filesystem::path JsonOf(std::string_view name) const;
  // True (and the remembered failure kept) while the sheet failed and its files are as they were.
  bool StillFailing(std::string_view name, const std::filesystem::path& json);
  // PrepareOne(), or with `wait` the oldest waiting sheet even while a worker still decodes it.
  bool PrepareNext(bool wait);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> sheets_;
  std::map<std::string, Failure, std::less<>> failed_;
  // Preloads under way, by name, in the order they were asked for.
  std::map<std::string, Preloading, std::less<>> preloads_;
  std::deque<std::string> waiting_;
  bool threaded_ = true;
};

}  // namespace engine

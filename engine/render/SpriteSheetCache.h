// Sprite sheets loaded by name from one folder (assets/sprites), each once: "runner" is
// <folder>/runner.json with its PNG. A failed load is not cached, so a fixed file loads next time.
// Preload() decodes sheets ahead of their first use on worker threads, or where there are none
// (the web) one a call of PrepareOne(), which the frame loop makes once a frame; PrepareOne() also
// uploads one decoded sheet to the renderer, so a scene loading in the background spreads that
// over frames too. What is not ready yet when Get() asks is finished there. Main thread only (the
// workers touch no state of the cache).
#pragma once

#include <deque>
#include <filesystem>
#include <future>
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
  // Starts decoding the sheet `name` unless it is loaded or under way. A bad name or file is
  // reported by the Get() that needs it, not here.
  void Preload(std::string_view name);
  // Makes one preloaded sheet ready to draw: with workers, uploads one whose decoding finished;
  // without, decodes and uploads the oldest waiting. False when there was none. A sheet that fails
  // is dropped quietly: the Get() that needs it loads it again and reports why.
  bool PrepareOne();
  void SetThreaded(bool on) { threaded_ = on; }
  // Drops every sheet; sprites handed out before become invalid.
  void Clear();

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> sheets_;
  // Preloads under way, by name, in the order they were asked for.
  std::map<std::string, std::future<std::unique_ptr<SpriteSheet>>, std::less<>> preloads_;
  std::deque<std::string> waiting_;
  bool threaded_ = true;
};

}  // namespace engine

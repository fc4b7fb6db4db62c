// One PNG cut into named sprites by a JSON description beside it, e.g. assets/sprites/runner.json:
//
//   { "image": "runner.png", "pixelsPerUnit": 64, "pivot": [0.5, 0],
//     "frames": [ { "name": "run_0", "rect": [0, 0, 96, 112] },
//                 { "name": "ball", "rect": [96, 0, 32, 32], "pivot": [0.5, 0.5] } ] }
//
// "rect" is x, y, width, height in pixels from the image's top-left; "pivot" is a fraction of the
// frame from its bottom-left, per frame or for the whole sheet (default the middle). A frame may
// give "border": [left, top, right, bottom] pixels kept unstretched (panels, buttons). "image" is
// a path relative to the JSON file and may not leave its folder. A sheet may also be an atlas as
// artists' tools export it (SpriteAtlas.h); its trimmed and rotated frames are unpacked at load,
// so they draw exactly as untrimmed upright ones.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SdlTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteSheet {
 public:
  // Reads the description and its image. Throws LoadError naming the JSON file (with line and
  // column for syntax errors, the frame for bad values) or the image file, and std::runtime_error
  // when the renderer cannot make the texture. `image`, when given, is set to the image's path as
  // soon as the description names it (also when the load then fails).
  static std::unique_ptr<SpriteSheet> Load(SDL_Renderer* renderer,
                                           const std::filesystem::path& jsonFile,
                                           std::filesystem::path* image = nullptr);
  // Load in two halves. Decode reads and checks the description and decodes the image without a
  // renderer, so a worker thread may run it (`image` then belongs to that thread until it
  // returns); Upload then makes the texture on the renderer's thread. Both throw as Load does;
  // the sprites are usable after Upload.
  static std::unique_ptr<SpriteSheet> Decode(const std::filesystem::path& jsonFile,
                                             std::filesystem::path* image = nullptr);
  void Upload(SDL_Renderer* renderer);
  ~SpriteSheet();

  SpriteSheet(const SpriteSheet&) = delete;  // sprites point at the texture inside
  SpriteSheet& operator=(const SpriteSheet&) = delete;

  // The JSON file's stem ("runner").
  const std::string& Name() const { return name_; }
  const Texture& Image() const { return texture_; }
  // Frames in file order.
  const std::vector<Sprite>& Sprites() const { return sprites_; }
  // Null when the sheet has no such frame.
  const Sprite* Find(std::string_view frame) const;
  // Throws std::out_of_range naming the sheet and the frame when there is no such frame.
  const Sprite& Get(std::string_view frame) const;

 private:
  SpriteSheet() = default;

  std::string name_;
  std::filesystem::path jsonFile_, imageFile_;
  SDL_Surface* decoded_ = nullptr;  // between Decode and Upload
  Texture texture_;
  std::vector<Sprite> sprites_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace engine

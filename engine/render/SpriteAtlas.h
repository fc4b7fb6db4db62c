// A sprite atlas as artists' tools export it: the JSON "hash" (frames keyed by name) or "array"
// (frames with a "filename") layout, e.g.
//
//   { "frames": { "boom 0": { "frame": {"x": 2, "y": 2, "w": 60, "h": 52}, "rotated": false,
//                             "trimmed": true, "spriteSourceSize": {"x": 34, "y": 38, "w": 60,
//                             "h": 52}, "sourceSize": {"w": 128, "h": 128},
//                             "pivot": {"x": 0.5, "y": 0.5}, "duration": 70 }, ... },
//     "meta": { "image": "effects.png", "pixelsPerUnit": 64,
//               "frameTags": [{"name": "boom", "from": 0, "to": 7, "direction": "forward"}] } }
//
// "frame" is where the stored pixels are in the image. A trimmed frame stores only the part of its
// source frame ("sourceSize") that "spriteSourceSize" places, the rest being transparent; a
// rotated one is stored turned a quarter clockwise (its "frame" may give the stored or the upright
// size: "spriteSourceSize" tells which). "pivot" is a fraction of the source frame from its top
// left (default the middle), "duration" milliseconds. "meta.frameTags" name runs of frames by index
// in file order, played "forward", "reverse", "pingpong" or "pingpong_reverse".
// "meta.pixelsPerUnit" (default 64) is ours: the tools have no notion of world units.
//
// SpriteSheet reads this layout beside its own; AnimationReader turns a frame tag into a clip.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct AtlasFrame {
  std::string name;
  SDL_Rect stored{};     // pixels of the image the frame occupies (turned when rotated)
  bool rotated = false;  // stored a quarter turn clockwise
  SDL_Rect placed{};     // where the stored pixels go in the upright source frame
  int sourceWidth = 0, sourceHeight = 0;  // pixels of the untrimmed frame
  Vector2 pivot{0.5f, 0.5f};  // fraction of the source frame, from its bottom-left (y up)
  float duration = 0;         // seconds; 0 when the file gives none

  bool Untouched() const {
    return !rotated && placed.x == 0 && placed.y == 0 && placed.w == sourceWidth &&
           placed.h == sourceHeight;
  }
};

struct AtlasTag {
  std::string name;
  std::vector<int> frames;  // indices into SpriteAtlas::frames, in play order
};

struct SpriteAtlas {
  std::filesystem::path image;  // meta.image, beside the JSON file
  float pixelsPerUnit = 64;
  std::vector<AtlasFrame> frames;
  std::vector<AtlasTag> tags;

  // True when `doc` is laid out as an atlas (it has a "meta" object).
  static bool Is(const nlohmann::ordered_json& doc);
  // Throws LoadError naming the frame or tag and what is wrong; rectangles are checked
  // against the image later, once its size is known (CheckAgainst).
  static SpriteAtlas Read(const nlohmann::ordered_json& doc, const std::filesystem::path& jsonFile);
  // Reads the file; errors name it.
  static SpriteAtlas ReadFile(const std::filesystem::path& jsonFile);

  // Throws LoadError naming the first frame whose stored pixels leave the image.
  void CheckAgainst(int imageWidth, int imageHeight) const;
  // Null when there is no such tag.
  const AtlasTag* FindTag(std::string_view name) const;
  // True when some frame is trimmed or rotated, so the image cannot be drawn from as it is.
  bool Packed() const;
  // The frames laid out upright and untrimmed in new ARGB8888 pixels (owned by the caller), with a
  // border of their edge pixels as the art tool keeps around each frame; `regions` gets each
  // frame's place in them. `packed` is the atlas image in ARGB8888. No renderer: any thread.
  SDL_Surface* Unpack(const SDL_Surface* packed, std::vector<SDL_Rect>& regions) const;
};

}  // namespace engine

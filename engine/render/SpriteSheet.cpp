/*
 * Loads a sprite sheet in two steps: Decode reads the JSON and the image's pixels without a
 * renderer, and Upload turns those pixels into the texture. Decode takes the engine's own layout
 * or an atlas, which DecodeAtlas converts to the same list of sprites, indexed by name for Find
 * and Get. The sprites point at the sheet's texture member from the start, before Upload fills it.
 * Until then the sheet owns the decoded surface, and its destructor frees one that was not
 * uploaded.
 */
#include "engine/render/SpriteSheet.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/ShownPath.h"
#include "engine/core/data/LoadContext.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {
namespace {

// Ordered: an atlas keyed by frame name keeps its frames, and so its tags' indices, in file order.
using json = nlohmann::ordered_json;

// Names only the value at fault; the catch in Decode adds the file.
struct SheetError : LoadError {
  using LoadError::LoadError;
};

// Tested as a float, because a number that fits a double, such as 1e300, may not fit the float it
// is kept in.
float Number(const json& value, const std::string& what) {
  if (!value.is_number() || !std::isfinite(value.get<float>()))
    throw SheetError(fmt::format("{} must be a number", what));
  return value.get<float>();
}

// A pivot may lie outside its frame (a sprite hung from a point above it), but not absurdly far.
constexpr float kMaxPivot = 64.0f;

// Taken as written, with y up from the frame's bottom, whereas SpriteAtlas flips the y of an atlas
// pivot.
Vector2 Pivot(const json& value, const std::string& what) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw SheetError(fmt::format("{} must be two numbers [x, y]", what));
  const Vector2 pivot{value[0].get<float>(), value[1].get<float>()};
  if (!(std::abs(pivot.x) <= kMaxPivot && std::abs(pivot.y) <= kMaxPivot))
    throw SheetError(fmt::format("{} [{}, {}] is more than {} frames away from the frame", what,
                                 pivot.x, pivot.y, kMaxPivot));
  return pivot;
}

// Four integers of at most kMaxPixels each, so that no sum of them can overflow.
constexpr std::int64_t kMaxPixels = 1 << 16;

// A large unsigned value is refused before it is read as signed. Negative values down to -65536
// pass here, and Region and Border refuse them. After a false result, out may be partly filled.
bool Integers(const json& value, std::int64_t (&out)[4]) {
  if (!value.is_array() || value.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    const json& n = value[i];
    if (!n.is_number_integer() || (n.is_number_unsigned() && n.get<std::uint64_t>() > kMaxPixels))
      return false;
    out[i] = n.get<std::int64_t>();
    if (out[i] < -kMaxPixels || out[i] > kMaxPixels) return false;
  }
  return true;
}

// The rectangle may touch the image's edge but not cross it: in an image 2048 wide, x 2000 with
// width 48 passes and width 49 does not.
SDL_Rect Region(const json& value, const SDL_Rect& image, const std::string& what) {
  std::int64_t v[4];
  if (!Integers(value, v))
    throw SheetError(fmt::format("{} must be four integers [x, y, width, height]", what));
  if (v[2] <= 0 || v[3] <= 0 || v[0] < 0 || v[1] < 0 || v[0] + v[2] > image.w ||
      v[1] + v[3] > image.h)
    throw SheetError(fmt::format("{} [{}, {}, {}, {}] is empty or outside the {}x{} image", what,
                                 v[0], v[1], v[2], v[3], image.w, image.h));
  return {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
          static_cast<int>(v[3])};
}

// The order is left, top, right, bottom, so v[0] + v[2] is the width kept unstretched. It may use
// up the frame: one 32 wide takes 16 and 16, but not 16 and 17.
SpriteBorder Border(const json& value, const SDL_Rect& region, const std::string& what) {
  std::int64_t v[4];
  if (!Integers(value, v) || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0)
    throw SheetError(
        fmt::format("{} must be four integers [left, top, right, bottom] of 0 or more", what));
  if (v[0] + v[2] > region.w || v[1] + v[3] > region.h)
    throw SheetError(fmt::format("{} is wider or taller than the frame", what));
  return {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
          static_cast<int>(v[3])};
}

// Checks only the text of the path; a missing file comes to light when the image is decoded.
std::filesystem::path ImagePath(const json& doc, const std::filesystem::path& jsonFile) {
  auto it = doc.find("image");
  if (it == doc.end() || !it->is_string() || it->get<std::string>().empty())
    throw SheetError("\"image\" must name the PNG beside the file");
  std::filesystem::path image = it->get<std::string>();
  for (const auto& part : image)
    if (part == "..")
      throw SheetError(fmt::format("\"image\" '{}' leaves the sheet's folder", image.string()));
  if (image.is_absolute())
    throw SheetError(fmt::format("\"image\" '{}' must be relative to the sheet", image.string()));
  return jsonFile.parent_path() / image;
}

// Its errors already name the file, so Decode calls it outside its own try, which would add the
// name a second time.
json ReadJson(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadTextFile(file.string());
  } catch (const LoadError& e) {
    throw LoadError(fmt::format("sprite sheet '{}' not found or unreadable: {}",
                                ShownPath(file.string()), e.what()));
  }
  try {
    return json::parse(text);
  } catch (const json::exception& e) {  // syntax errors, and numbers too large for a double
    throw LoadError(fmt::format("sprite sheet '{}': {}", ShownPath(file.string()), e.what()));
  }
}

// An atlas's frames and its image decoded (unpacked when packed) into `pixels`, without a
// renderer; `image` names the file for the texture, `imageFile` (when given) as soon as it is
// known.
void DecodeAtlas(const json& doc, const std::filesystem::path& jsonFile, SDL_Surface*& pixels,
                 std::filesystem::path& image, std::vector<Sprite>& sprites,
                 std::filesystem::path* imageFile) {
  const SpriteAtlas atlas = SpriteAtlas::Read(doc, jsonFile);
  // Set before decoding, so the caller knows the image's path even when loading it fails.
  if (imageFile) *imageFile = atlas.image;
  // This function owns the surface until pixels takes it; the catch below frees it when a check or
  // the unpacking throws.
  SDL_Surface* decoded = Texture::Decode(atlas.image);
  std::vector<SDL_Rect> regions;
  try {
    atlas.CheckAgainst(decoded->w, decoded->h);
    if (atlas.Packed()) {
      // Unpack reads from decoded, so that is freed only after Unpack has returned. If Unpack
      // throws, decoded is still the packed surface and the catch frees it once.
      SDL_Surface* unpacked = atlas.Unpack(decoded, regions);
      SDL_FreeSurface(decoded);
      decoded = unpacked;
    } else {
      for (const AtlasFrame& f : atlas.frames) regions.push_back(f.stored);
    }
  } catch (...) {
    SDL_FreeSurface(decoded);
    throw;
  }
  // From here the sheet's decoded_ holds the surface, so its destructor cleans up if a later step
  // throws.
  pixels = decoded;
  image = atlas.image;
  sprites.reserve(atlas.frames.size());
  // Both branches above fill regions in the order of atlas.frames, so one index serves both.
  for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
    Sprite sprite;
    sprite.name = atlas.frames[i].name;
    sprite.region = regions[i];
    sprite.pivot = atlas.frames[i].pivot;
    sprite.pixelsPerUnit = atlas.pixelsPerUnit;
    sprites.push_back(std::move(sprite));
  }
}

}  // namespace

// If Upload throws, the unique_ptr destroys the half-made sheet on the way out.
std::unique_ptr<SpriteSheet> SpriteSheet::Load(SDL_Renderer* renderer,
                                               const std::filesystem::path& jsonFile,
                                               std::filesystem::path* imageFile) {
  std::unique_ptr<SpriteSheet> sheet = Decode(jsonFile, imageFile);
  sheet->Upload(renderer);
  return sheet;
}

SpriteSheet::~SpriteSheet() {
  if (decoded_) SDL_FreeSurface(decoded_);
}

// Does nothing when no decoded pixels are held, so a second call after a successful one is
// harmless.
void SpriteSheet::Upload(SDL_Renderer* renderer) {
  if (!decoded_) return;
  try {
    // The exchange gives the surface away and clears decoded_ before FromPixels runs, so the
    // destructor does not free it again, even when the call throws.
    texture_ = Texture::FromPixels(renderer, std::exchange(decoded_, nullptr), imageFile_.string());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(
        fmt::format("sprite sheet '{}': {}", ShownPath(jsonFile_.string()), e.what()));
  }
}

std::unique_ptr<SpriteSheet> SpriteSheet::Decode(const std::filesystem::path& jsonFile,
                                                 std::filesystem::path* imageFile) {
  const json doc = ReadJson(jsonFile);
  std::unique_ptr<SpriteSheet> sheet(new SpriteSheet());
  sheet->name_ = jsonFile.stem().string();
  sheet->jsonFile_ = jsonFile;
  try {
    if (!doc.is_object()) throw SheetError("the top level must be an object");
    if (SpriteAtlas::Is(doc)) {
      DecodeAtlas(doc, jsonFile, sheet->decoded_, sheet->imageFile_, sheet->sprites_, imageFile);
      for (std::size_t i = 0; i < sheet->sprites_.size(); ++i) {
        // The sheet lives on the heap behind its unique_ptr, so this address stays the same when
        // the pointer is handed on.
        sheet->sprites_[i].texture = &sheet->texture_;
        // SpriteAtlas::Read has refused repeated names, so the result of emplace needs no check
        // here.
        sheet->index_.emplace(sheet->sprites_[i].name, i);
      }
      return sheet;
    }
    const std::filesystem::path image = ImagePath(doc, jsonFile);
    if (imageFile) *imageFile = image;
    const float ppu =
        doc.contains("pixelsPerUnit") ? Number(doc["pixelsPerUnit"], "\"pixelsPerUnit\"") : 64.0f;
    if (!(ppu > 0)) throw SheetError("\"pixelsPerUnit\" must be above 0");
    const Vector2 sheetPivot =
        doc.contains("pivot") ? Pivot(doc["pivot"], "\"pivot\"") : Vector2{0.5f, 0.5f};
    auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_array() || frames->empty())
      throw SheetError("\"frames\" must be a non-empty array");

    sheet->imageFile_ = image;
    // Decoded before the frames are read, because each rect is checked against the image's real
    // size.
    sheet->decoded_ = Texture::Decode(image);
    const SDL_Rect bounds{0, 0, sheet->decoded_->w, sheet->decoded_->h};
    sheet->sprites_.reserve(frames->size());
    for (std::size_t i = 0; i < frames->size(); ++i) {
      const json& frame = (*frames)[i];
      std::string where = fmt::format("frames[{}]", i);
      if (!frame.is_object() || !frame.contains("name") || !frame["name"].is_string() ||
          frame["name"].get<std::string>().empty())
        throw SheetError(fmt::format("{} must be an object with a \"name\"", where));
      Sprite sprite;
      sprite.name = frame["name"].get<std::string>();
      where += fmt::format(" '{}'", sprite.name);
      if (!frame.contains("rect")) throw SheetError(fmt::format("{} has no \"rect\"", where));
      sprite.region = Region(frame["rect"], bounds, where + " \"rect\"");
      // A frame's own pivot replaces the sheet's, which itself defaults to the middle.
      sprite.pivot =
          frame.contains("pivot") ? Pivot(frame["pivot"], where + " \"pivot\"") : sheetPivot;
      if (frame.contains("border"))
        sprite.border = Border(frame["border"], sprite.region, where + " \"border\"");
      sprite.pixelsPerUnit = ppu;
      sprite.texture = &sheet->texture_;
      // The size before push_back is the index this sprite is about to get. The name has to be
      // indexed before the move below empties the sprite.
      if (!sheet->index_.emplace(sprite.name, sheet->sprites_.size()).second)
        throw SheetError(fmt::format("{}: a frame of that name comes earlier", where));
      sheet->sprites_.push_back(std::move(sprite));
    }
  } catch (const std::runtime_error& e) {  // bad values here, or the image failing to load
    throw LoadError(fmt::format("sprite sheet '{}': {}", ShownPath(jsonFile.string()), e.what()));
  }
  return sheet;
}

// index_ holds positions in sprites_; an unknown name gives null.
const Sprite* SpriteSheet::Find(std::string_view frame) const {
  auto it = index_.find(frame);
  return it == index_.end() ? nullptr : &sprites_[it->second];
}

// For callers that treat a missing frame as an error; Find is the variant that does not throw.
const Sprite& SpriteSheet::Get(std::string_view frame) const {
  if (const Sprite* sprite = Find(frame)) return *sprite;
  throw std::out_of_range(fmt::format("sprite sheet '{}' has no frame '{}'", name_, frame));
}

}  // namespace engine

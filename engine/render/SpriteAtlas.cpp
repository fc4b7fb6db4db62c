/*
 * Parses an atlas's JSON into frames and tags, refusing values that are out of range or contradict
 * each other, and can rebuild a packed image with its frames upright and untrimmed. ReadFile
 * parses the text and hands the document to Read, which builds the frames first because tags are
 * checked against their count. Rectangles are compared with the image in CheckAgainst, which has
 * to pass before Unpack, since Unpack reads the stored rectangles without bounds checks. Unpack
 * places the frames with Layout, copies their pixels and repeats their edges with Extrude.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/data/LoadContext.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Its message names the frame, tag or key but not the file; ReadFile puts the file's name in
// front.
struct AtlasError : LoadError {
  using LoadError::LoadError;
};

// No side of a frame or offset beyond this, so no sum of them can overflow an int.
constexpr std::int64_t kMaxPixels = 1 << 16;

// Starts from min - 1, which the range test refuses, so a missing key, a string or a fraction such
// as 60.0 ends in the same error as a number out of range. The result lies from min to 65536 and
// so fits an int.
int Whole(const json& parent, const char* key, const std::string& where, std::int64_t min) {
  auto it = parent.find(key);
  std::int64_t v = min - 1;
  // A value held as unsigned is cut to 65537 before the cast, so a huge one cannot turn negative
  // and is still refused as too large.
  if (it != parent.end() && it->is_number_integer())
    v = it->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                       it->get<std::uint64_t>(), kMaxPixels + 1))
                                 : it->get<std::int64_t>();
  if (v < min || v > kMaxPixels)
    throw AtlasError(fmt::format("{} needs \"{}\" as a whole number from {} to {}", where, key, min,
                                 kMaxPixels));
  return static_cast<int>(v);
}

// The reference points into parent, which has to outlive it.
const json& ObjectAt(const json& parent, const char* key, const std::string& where) {
  auto it = parent.find(key);
  if (it == parent.end() || !it->is_object())
    throw AtlasError(fmt::format("{} needs \"{}\" as an object", where, key));
  return *it;
}

// Width and height start at 1, so an empty rectangle is refused here; whether it fits the image is
// checked later, in CheckAgainst.
SDL_Rect Rect(const json& parent, const char* key, const std::string& where) {
  const json& r = ObjectAt(parent, key, where);
  const std::string inner = fmt::format("{} \"{}\"", where, key);
  return {Whole(r, "x", inner, 0), Whole(r, "y", inner, 0), Whole(r, "w", inner, 1),
          Whole(r, "h", inner, 1)};
}

// A missing flag counts as false, but a value of another type, such as 0 or "true", is an error.
bool Flag(const json& frame, const char* key, const std::string& where) {
  auto it = frame.find(key);
  if (it == frame.end()) return false;
  if (!it->is_boolean())
    throw AtlasError(fmt::format("{} \"{}\" must be true or false", where, key));
  return it->get<bool>();
}

// Settles the upright placement in the source frame first and derives the stored rectangle from
// it, because "frame" may give a rotated size either way round.
AtlasFrame Frame(const std::string& name, const json& entry, const std::string& where) {
  if (!entry.is_object()) throw AtlasError(fmt::format("{} must be an object", where));
  AtlasFrame f;
  f.name = name;
  const SDL_Rect frame = Rect(entry, "frame", where);
  f.rotated = Flag(entry, "rotated", where);
  const bool trimmed = Flag(entry, "trimmed", where);
  if (entry.contains("spriteSourceSize") && entry.contains("sourceSize")) {
    f.placed = Rect(entry, "spriteSourceSize", where);
    const json& size = ObjectAt(entry, "sourceSize", where);
    const std::string inner = where + " \"sourceSize\"";
    f.sourceWidth = Whole(size, "w", inner, 1);
    f.sourceHeight = Whole(size, "h", inner, 1);
  } else if (trimmed) {
    throw AtlasError(
        fmt::format("{} is trimmed but lacks \"spriteSourceSize\" or \"sourceSize\"", where));
  } else {
    // Without the source fields the frame counts as untrimmed and "frame" as its stored size: a
    // rotated 52x60 becomes an upright 60x52 source placed at 0, 0.
    const bool turned = f.rotated;
    f.placed = {0, 0, turned ? frame.h : frame.w, turned ? frame.w : frame.h};
    f.sourceWidth = f.placed.w;
    f.sourceHeight = f.placed.h;
  }
  // Each term is at most 65536, so the sums fit an int. With x 34 and w 60 the right edge is 94,
  // which fits a source 128 wide.
  if (f.placed.x + f.placed.w > f.sourceWidth || f.placed.y + f.placed.h > f.sourceHeight)
    throw AtlasError(fmt::format("{} \"spriteSourceSize\" [{}, {}, {}, {}] leaves its {}x{} source",
                                 where, f.placed.x, f.placed.y, f.placed.w, f.placed.h,
                                 f.sourceWidth, f.sourceHeight));
  // The stored rectangle is the placed one, turned when rotated; tools write "frame" either as
  // stored or as upright, and the placed size tells which.
  const bool upright = frame.w == f.placed.w && frame.h == f.placed.h;
  // For a rotated frame placed at 60x52, both 60x52 and 52x60 are accepted and stored comes out as
  // 52x60 either way. An unrotated frame has to match upright.
  const bool turned = frame.w == f.placed.h && frame.h == f.placed.w;
  if (f.rotated ? !(upright || turned) : !upright)
    throw AtlasError(fmt::format("{} \"frame\" {}x{} does not hold the {}x{} \"spriteSourceSize\"",
                                 where, frame.w, frame.h, f.placed.w, f.placed.h));
  f.stored = {frame.x, frame.y, f.rotated ? f.placed.h : f.placed.w,
              f.rotated ? f.placed.w : f.placed.h};
  if (auto pivot = entry.find("pivot"); pivot != entry.end()) {
    if (!pivot->is_object() || !pivot->contains("x") || !pivot->contains("y") ||
        !(*pivot)["x"].is_number() || !(*pivot)["y"].is_number())
      throw AtlasError(fmt::format("{} \"pivot\" must be {{\"x\": ..., \"y\": ...}}", where));
    const float x = (*pivot)["x"].get<float>(), y = (*pivot)["y"].get<float>();
    if (!(std::abs(x) <= 64 && std::abs(y) <= 64))
      throw AtlasError(fmt::format("{} \"pivot\" is more than 64 frames away", where));
    // The file counts y down from the top, the engine up from the bottom: 0.25 becomes 0.75.
    // Without a pivot the default middle stays.
    f.pivot = {x, 1 - y};
  }
  if (auto d = entry.find("duration"); d != entry.end()) {
    // The upper limit is 3,600,000 ms, one hour. 70 ms is kept as 0.07 s, and without the key the
    // duration stays 0.
    if (!d->is_number() || !(d->get<double>() > 0) || d->get<double>() > 3.6e6)
      throw AtlasError(fmt::format("{} \"duration\" must be milliseconds above 0", where));
    f.duration = static_cast<float>(d->get<double>() / 1000.0);
  }
  return f;
}

// Expands an inclusive run into play order. For frames 0 to 3, forward gives 0 1 2 3, reverse 3 2
// 1 0, pingpong 0 1 2 3 2 1 and pingpong_reverse 3 2 1 0 1 2. Reversing comes first, so both
// ping-pong kinds share the loop that walks back.
std::vector<int> TagFrames(int from, int to, const std::string& direction,
                           const std::string& where) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  if (direction == "forward") return out;
  if (direction == "reverse" || direction == "pingpong_reverse")
    std::reverse(out.begin(), out.end());
  if (direction == "reverse") return out;
  // The walk back starts at the last entry but one and stops before the first, so a run of one or
  // two frames gains nothing.
  if (direction == "pingpong" || direction == "pingpong_reverse") {
    // Back again without repeating either end, so a loop never shows an end twice.
    for (int i = static_cast<int>(out.size()) - 2; i > 0; --i) out.push_back(out[i]);
    return out;
  }
  throw AtlasError(
      fmt::format("{} \"direction\" '{}' is none of forward, reverse, pingpong, pingpong_reverse",
                  where, direction));
}

AtlasTag Tag(const json& entry, int frameCount, const std::string& where) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
      entry["name"].get<std::string>().empty())
    throw AtlasError(fmt::format("{} must be an object with a \"name\"", where));
  AtlasTag tag;
  tag.name = entry["name"].get<std::string>();
  const std::string inner = fmt::format("{} '{}'", where, tag.name);
  const int from = Whole(entry, "from", inner, 0), to = Whole(entry, "to", inner, 0);
  // Both ends are inclusive, so the last allowed index is frameCount - 1. This check keeps the
  // tag's indices valid for SpriteAtlas::frames.
  if (from > to || to >= frameCount)
    throw AtlasError(fmt::format("{} runs from frame {} to {}, but the atlas has frames 0 to {}",
                                 inner, from, to, frameCount - 1));
  // A direction that is missing or not a string means forward; an unknown word is refused by
  // TagFrames.
  const std::string direction = entry.contains("direction") && entry["direction"].is_string()
                                    ? entry["direction"].get<std::string>()
                                    : "forward";
  tag.frames = TagFrames(from, to, direction, inner);
  return tag;
}

}  // namespace

// Tests only the shape; Read checks what "meta" holds. SpriteSheet::Decode chooses the layout by
// this, so a sheet with a "meta" object is read as an atlas.
bool SpriteAtlas::Is(const json& doc) {
  return doc.is_object() && doc.contains("meta") && doc["meta"].is_object();
}

SpriteAtlas SpriteAtlas::Read(const json& doc, const std::filesystem::path& jsonFile) {
  SpriteAtlas atlas;
  const json& meta = ObjectAt(doc, "meta", "the atlas");
  auto image = meta.find("image");
  if (image == meta.end() || !image->is_string() || image->get<std::string>().empty())
    throw AtlasError("\"meta.image\" must name the PNG beside the file");
  const std::filesystem::path file = image->get<std::string>();
  // An absolute path or a ".." part is refused, even one that would lead back inside, such as
  // a/../b.png.
  for (const auto& part : file)
    if (part == ".." || file.is_absolute())
      throw AtlasError(fmt::format("\"meta.image\" '{}' leaves the atlas's folder", file.string()));
  atlas.image = jsonFile.parent_path() / file;
  if (auto ppu = meta.find("pixelsPerUnit"); ppu != meta.end()) {
    if (!ppu->is_number() || !(ppu->get<double>() > 0) || !std::isfinite(ppu->get<double>()))
      throw AtlasError("\"meta.pixelsPerUnit\" must be a number above 0");
    atlas.pixelsPerUnit = ppu->get<float>();
  }

  auto frames = doc.find("frames");
  if (frames == doc.end() || frames->empty() || !(frames->is_object() || frames->is_array()))
    throw AtlasError("\"frames\" must be a non-empty object or array");
  std::map<std::string, int, std::less<>> seen;
  // A frame's position in atlas.frames is the index that tags use, so frames are appended in
  // document order, which ordered_json keeps for the object layout too.
  auto add = [&](const std::string& name, const json& entry, const std::string& where) {
    if (name.empty()) throw AtlasError(fmt::format("{} has no name", where));
    if (!seen.emplace(name, static_cast<int>(atlas.frames.size())).second)
      throw AtlasError(fmt::format("{}: a frame of that name comes earlier", where));
    atlas.frames.push_back(Frame(name, entry, where));
  };
  if (frames->is_object()) {
    for (auto it = frames->begin(); it != frames->end(); ++it)
      add(it.key(), it.value(), fmt::format("frame '{}'", it.key()));
  } else {
    for (std::size_t i = 0; i < frames->size(); ++i) {
      const json& entry = (*frames)[i];
      const std::string where = fmt::format("frames[{}]", i);
      if (!entry.is_object() || !entry.contains("filename") || !entry["filename"].is_string())
        throw AtlasError(fmt::format("{} must be an object with a \"filename\"", where));
      const std::string name = entry["filename"].get<std::string>();
      add(name, entry, fmt::format("{} '{}'", where, name));
    }
  }

  if (auto tags = meta.find("frameTags"); tags != meta.end()) {
    if (!tags->is_array()) throw AtlasError("\"meta.frameTags\" must be an array");
    for (std::size_t i = 0; i < tags->size(); ++i) {
      AtlasTag tag =
          Tag((*tags)[i], static_cast<int>(atlas.frames.size()), fmt::format("frameTags[{}]", i));
      // FindTag returns the first match, so a second tag of the same name could never be reached;
      // it is refused instead.
      if (atlas.FindTag(tag.name))
        throw AtlasError(fmt::format("frameTags[{}]: a tag named '{}' comes earlier", i, tag.name));
      atlas.tags.push_back(std::move(tag));
    }
  }
  return atlas;
}

// A syntax error arrives as json::exception and a bad value as AtlasError; both leave as a
// LoadError with the file's name in front.
SpriteAtlas SpriteAtlas::ReadFile(const std::filesystem::path& jsonFile) {
  try {
    const json doc = json::parse(ReadTextFile(jsonFile.string()));
    if (!Is(doc)) throw AtlasError("it has no \"meta\" object, so it is not an atlas");
    return Read(doc, jsonFile);
  } catch (const json::exception& e) {
    throw LoadError(fmt::format("sprite atlas '{}': {}", jsonFile.string(), e.what()));
  } catch (const LoadError& e) {  // the file itself, or its values (AtlasError)
    throw LoadError(fmt::format("sprite atlas '{}': {}", jsonFile.string(), e.what()));
  }
}

// The stored size is already the turned one for a rotated frame, so this tests the area that is
// really read. An edge equal to the image's size is still inside.
void SpriteAtlas::CheckAgainst(int imageWidth, int imageHeight) const {
  for (const AtlasFrame& f : frames)
    if (f.stored.x + f.stored.w > imageWidth || f.stored.y + f.stored.h > imageHeight)
      throw AtlasError(fmt::format("frame '{}' [{}, {}, {}, {}] lies outside the {}x{} image",
                                   f.name, f.stored.x, f.stored.y, f.stored.w, f.stored.h,
                                   imageWidth, imageHeight));
}

// One such frame is enough: the whole image is then rebuilt, and the regions of all frames refer
// to the new one.
bool SpriteAtlas::Packed() const {
  for (const AtlasFrame& f : frames)
    if (!f.Untouched()) return true;
  return false;
}

namespace {

// Shelves of frames, each with a pixel of its own edge around it, as tools/gen_art.py lays them.
std::vector<SDL_Rect> Layout(const std::vector<AtlasFrame>& frames, int& width, int& height) {
  constexpr int kPad = 2, kMaxWidth = 2048;  // a pixel of edge each side, then a clear one
  std::vector<SDL_Rect> places;
  int x = kPad, y = kPad, rowHeight = 0;
  width = 0;
  for (const AtlasFrame& f : frames) {
    // Starts a new shelf when the frame would pass the maximum width, unless the shelf is still
    // empty: a frame too wide for any shelf is placed anyway and widens the image, whose size
    // Unpack then checks.
    if (x + f.sourceWidth + kPad > kMaxWidth && x > kPad) {
      x = kPad;
      y += rowHeight + kPad;
      rowHeight = 0;
    }
    places.push_back({x, y, f.sourceWidth, f.sourceHeight});
    // The gap holds the pixel that Extrude adds on either side: after a frame at x 2 that is 60
    // wide the next one starts at 64, leaving columns 62 and 63 for the two edges.
    x += f.sourceWidth + kPad;
    width = std::max(width, x);
    rowHeight = std::max(rowHeight, f.sourceHeight);
  }
  height = y + rowHeight + kPad;
  return places;
}

// Steps by pitch, which counts bytes and may be more than width * 4; the surface has to have
// 32-bit pixels.
std::uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
}
const std::uint32_t* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                y * s->pitch);
}

// Copies the side columns first and then whole rows from r.x - 1 to r.x + r.w, so the rows fill
// the corners as well. Needs a spare pixel inside the surface on each side of r, which Layout's
// padding provides.
void Extrude(SDL_Surface* s, const SDL_Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    Row(s, y)[r.x - 1] = Row(s, y)[r.x];
    Row(s, y)[r.x + r.w] = Row(s, y)[r.x + r.w - 1];
  }
  for (int x = r.x - 1; x <= r.x + r.w; ++x) {
    Row(s, r.y - 1)[x] = Row(s, r.y)[x];
    Row(s, r.y + r.h)[x] = Row(s, r.y + r.h - 1)[x];
  }
}

}  // namespace

// Expects 32-bit ARGB8888 pixels that passed CheckAgainst. Afterwards regions holds one rectangle
// per frame, in the order of frames and of the full source size, transparent margins included. The
// errors are thrown before the new surface exists, so none of them leaves one behind.
SDL_Surface* SpriteAtlas::Unpack(const SDL_Surface* from, std::vector<SDL_Rect>& regions) const {
  if (!from) throw AtlasError("the atlas image has no pixels to unpack");
  int width = 0, height = 0;
  regions = Layout(frames, width, height);
  // Frames' source sizes come from the data: their image is held to the maxima of a loaded one.
  if (width > static_cast<int>(Texture::kMaxSide) || height > static_cast<int>(Texture::kMaxSide) ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > Texture::kMaxPixels)
    throw AtlasError(
        fmt::format("the unpacked frames need a {}x{} image; an image is at most {} pixels a side "
                    "and {} in all",
                    width, height, Texture::kMaxSide, Texture::kMaxPixels));
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!to)
    throw AtlasError(fmt::format("cannot make a {}x{} image: {}", width, height, SDL_GetError()));
  // The margins of trimmed frames and the padding are not written by the copy below, so they have
  // to start out transparent.
  for (int y = 0; y < height; ++y) std::fill_n(Row(to, y), width, 0u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const AtlasFrame& f = frames[i];
    const SDL_Rect& d = regions[i];
    // A quarter turn clockwise took the upright pixel (u, v) of a w x h frame to (h - 1 - v, u).
    for (int v = 0; v < f.placed.h; ++v) {
      // d is the whole source frame and placed the offset of the stored part in it: a part with
      // placed.x 34 starts 34 pixels into d.
      std::uint32_t* out = Row(to, d.y + f.placed.y + v) + d.x + f.placed.x;
      for (int u = 0; u < f.placed.w; ++u)
        out[u] = f.rotated ? Row(from, f.stored.y + u)[f.stored.x + f.placed.h - 1 - v]
                           : Row(from, f.stored.y + v)[f.stored.x + u];
    }
    Extrude(to, d);
  }
  return to;
}

// The pointer leads into tags, so it is lost when that vector changes.
const AtlasTag* SpriteAtlas::FindTag(std::string_view name) const {
  for (const AtlasTag& t : tags)
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace engine

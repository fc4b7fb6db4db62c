#include "engine/render/SpriteSheet.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace engine {
namespace {

using nlohmann::json;

struct SheetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

float Number(const json& value, const std::string& what) {
  if (!value.is_number()) throw SheetError(fmt::format("{} must be a number", what));
  return value.get<float>();
}

Vector2 Pivot(const json& value, const std::string& what) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw SheetError(fmt::format("{} must be two numbers [x, y]", what));
  return {value[0].get<float>(), value[1].get<float>()};
}

SDL_Rect Region(const json& value, const std::string& what) {
  if (!value.is_array() || value.size() != 4) throw SheetError(fmt::format("{} must be four integers [x, y, width, height]", what));
  int v[4];
  for (int i = 0; i < 4; ++i) {
    if (!value[i].is_number_integer()) throw SheetError(fmt::format("{} must be four integers [x, y, width, height]", what));
    v[i] = value[i].get<int>();
  }
  return {v[0], v[1], v[2], v[3]};
}

SpriteBorder Border(const json& value, const SDL_Rect& region, const std::string& what) {
  if (!value.is_array() || value.size() != 4) throw SheetError(fmt::format("{} must be four integers [left, top, right, bottom]", what));
  int v[4];
  for (int i = 0; i < 4; ++i) {
    if (!value[i].is_number_integer() || value[i].get<int>() < 0)
      throw SheetError(fmt::format("{} must be four integers [left, top, right, bottom] of 0 or more", what));
    v[i] = value[i].get<int>();
  }
  if (v[0] + v[2] > region.w || v[1] + v[3] > region.h) throw SheetError(fmt::format("{} is wider or taller than the frame", what));
  return {v[0], v[1], v[2], v[3]};
}

std::filesystem::path ImagePath(const json& doc, const std::filesystem::path& jsonFile) {
  auto it = doc.find("image");
  if (it == doc.end() || !it->is_string() || it->get<std::string>().empty())
    throw SheetError("\"image\" must name the PNG beside the file");
  std::filesystem::path image = it->get<std::string>();
  for (const auto& part : image)
    if (part == "..") throw SheetError(fmt::format("\"image\" '{}' leaves the sheet's folder", image.string()));
  if (image.is_absolute()) throw SheetError(fmt::format("\"image\" '{}' must be relative to the sheet", image.string()));
  return jsonFile.parent_path() / image;
}

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("sprite sheet '{}' not found or unreadable", file.string()));
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(fmt::format("sprite sheet '{}': {}", file.string(), e.what()));
  }
}

}  // namespace

std::unique_ptr<SpriteSheet> SpriteSheet::Load(SDL_Renderer* renderer, const std::filesystem::path& jsonFile) {
  const json doc = ReadJson(jsonFile);
  std::unique_ptr<SpriteSheet> sheet(new SpriteSheet());
  sheet->name_ = jsonFile.stem().string();
  try {
    if (!doc.is_object()) throw SheetError("the top level must be an object");
    const std::filesystem::path image = ImagePath(doc, jsonFile);
    const float ppu = doc.contains("pixelsPerUnit") ? Number(doc["pixelsPerUnit"], "\"pixelsPerUnit\"") : 64.0f;
    if (!(ppu > 0)) throw SheetError("\"pixelsPerUnit\" must be above 0");
    const Vector2 sheetPivot = doc.contains("pivot") ? Pivot(doc["pivot"], "\"pivot\"") : Vector2{0.5f, 0.5f};
    auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_array() || frames->empty()) throw SheetError("\"frames\" must be a non-empty array");

    sheet->texture_ = Texture::Load(renderer, image);
    const SDL_Rect bounds{0, 0, sheet->texture_.Width(), sheet->texture_.Height()};
    sheet->sprites_.reserve(frames->size());
    for (std::size_t i = 0; i < frames->size(); ++i) {
      const json& frame = (*frames)[i];
      std::string where = fmt::format("frames[{}]", i);
      if (!frame.is_object() || !frame.contains("name") || !frame["name"].is_string() || frame["name"].get<std::string>().empty())
        throw SheetError(fmt::format("{} must be an object with a \"name\"", where));
      Sprite sprite;
      sprite.name = frame["name"].get<std::string>();
      where += fmt::format(" '{}'", sprite.name);
      if (!frame.contains("rect")) throw SheetError(fmt::format("{} has no \"rect\"", where));
      sprite.region = Region(frame["rect"], where + " \"rect\"");
      SDL_Rect inside;
      if (sprite.region.w <= 0 || sprite.region.h <= 0 || !SDL_IntersectRect(&sprite.region, &bounds, &inside) ||
          !SDL_RectEquals(&inside, &sprite.region))
        throw SheetError(fmt::format("{} \"rect\" [{}, {}, {}, {}] is empty or outside the {}x{} image", where, sprite.region.x,
                                     sprite.region.y, sprite.region.w, sprite.region.h, bounds.w, bounds.h));
      sprite.pivot = frame.contains("pivot") ? Pivot(frame["pivot"], where + " \"pivot\"") : sheetPivot;
      if (frame.contains("border")) sprite.border = Border(frame["border"], sprite.region, where + " \"border\"");
      sprite.pixelsPerUnit = ppu;
      sprite.texture = &sheet->texture_;
      if (!sheet->index_.emplace(sprite.name, sheet->sprites_.size()).second)
        throw SheetError(fmt::format("{}: a frame of that name comes earlier", where));
      sheet->sprites_.push_back(std::move(sprite));
    }
  } catch (const std::runtime_error& e) {  // bad values here, or the image failing to load
    throw std::runtime_error(fmt::format("sprite sheet '{}': {}", jsonFile.string(), e.what()));
  }
  return sheet;
}

const Sprite* SpriteSheet::Find(std::string_view frame) const {
  auto it = index_.find(frame);
  return it == index_.end() ? nullptr : &sprites_[it->second];
}

const Sprite& SpriteSheet::Get(std::string_view frame) const {
  if (const Sprite* sprite = Find(frame)) return *sprite;
  throw std::out_of_range(fmt::format("sprite sheet '{}' has no frame '{}'", name_, frame));
}

}  // namespace engine

#include "engine/render/Font.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr int kProbeSize = 16;

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

std::vector<std::filesystem::path> Font::SearchFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* dir = std::getenv("ZANDREL_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                          "/usr/share/fonts/TTF", "/usr/local/share/fonts"})
    folders.emplace_back(dir);
  return folders;
}

std::filesystem::path Font::Locate(std::string_view fileName) {
  std::string tried;
  for (const auto& folder : SearchFolders()) {
    std::filesystem::path candidate = folder / fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  throw std::runtime_error(fmt::format(
      "font '{}' not found; searched {} (install fonts-dejavu-core or set ZANDREL_FONT_DIR)",
      fileName, tried));
}

Font::Font(SDL_Renderer* renderer, std::filesystem::path file)
    : renderer_(renderer), file_(std::move(file)) {
  if (TTF_Init() != 0)
    throw std::runtime_error(
        fmt::format("cannot start SDL_ttf for font '{}': {}", file_.string(), TTF_GetError()));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_, ec)) {
    TTF_Quit();
    throw std::runtime_error(fmt::format("font '{}' not found", file_.string()));
  }
  try {
    Face(kProbeSize);  // a damaged file fails here rather than at the first label
  } catch (...) {
    TTF_Quit();
    throw;
  }
}

Font::~Font() {
  cache_.clear();
  for (auto& [size, face] : faces_) TTF_CloseFont(face);
  TTF_Quit();
}

TTF_Font* Font::Face(int size) {
  if (size < 1 || size > kMaxSize)
    throw std::invalid_argument(fmt::format("text size {} with font '{}' is outside 1..{}", size,
                                            file_.string(), kMaxSize));
  if (auto it = faces_.find(size); it != faces_.end()) return it->second;
  TTF_Font* face = TTF_OpenFont(file_.string().c_str(), size);
  if (!face)
    throw std::runtime_error(
        fmt::format("cannot open font '{}': {}", file_.string(), TTF_GetError()));
  faces_.emplace(size, face);
  return face;
}

int Font::LineHeight(int size) { return TTF_FontLineSkip(Face(size)); }

const Texture* Font::Render(std::string_view text, int size, TextAlign align) {
  if (text.empty()) return nullptr;
  TTF_Font* face = Face(size);
  const KeyView key{size, align, text};
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUse = ++uses_;
    return &it->second.texture;
  }
  std::string owned(text);
  TTF_SetFontWrappedAlign(face, WrappedAlign(align));
  // Wrapping at width 0 breaks lines only at '\n'.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(face, owned.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface)
    throw std::runtime_error(fmt::format("cannot render \"{}\" at size {} with font '{}': {}",
                                         owned, size, file_.string(), TTF_GetError()));
  Entry entry;
  try {
    entry.texture = Texture::FromSurface(renderer_, surface, fmt::format("text \"{}\"", owned));
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
  SDL_FreeSurface(surface);
  if (cache_.size() >= kMaxCachedStrings) EvictOldest();
  entry.lastUse = ++uses_;
  auto inserted = cache_.emplace(Key{size, align, std::move(owned)}, std::move(entry)).first;
  return &inserted->second.texture;
}

void Font::EvictOldest() {
  auto oldest = std::min_element(cache_.begin(), cache_.end(), [](const auto& a, const auto& b) {
    return a.second.lastUse < b.second.lastUse;
  });
  if (oldest != cache_.end()) cache_.erase(oldest);
}

}  // namespace engine

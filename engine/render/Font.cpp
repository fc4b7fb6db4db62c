/*
 * Turns UTF-8 text into white textures with SDL_ttf, either a whole string as one texture (Render)
 * or glyph by glyph (Layout). Both take their sized face from Face, which opens each size once
 * over the file bytes the constructor read and keeps it until destruction. Render caches strings
 * and drops the least recently used, while glyphs stay cached for the font's life. Layout fills
 * buffers that the next Layout overwrites.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/ReadFile.h"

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
  // Reached only by a value outside the enumerators.
  return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

std::vector<std::filesystem::path> Font::SearchFolders() {
  std::vector<std::filesystem::path> folders;
  // An empty variable counts as unset; as a folder it would make Locate look in the working
  // directory.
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
    // With the error_code overload a folder that is missing or unreadable reads as "not here", so
    // the search goes on instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  throw LoadError(fmt::format(
      "font '{}' not found; searched {} (install fonts-dejavu-core or set ZANDREL_FONT_DIR)",
      fileName, tried));
}

Font::Font(SDL_Renderer* renderer, std::filesystem::path file, int outline)
    : renderer_(renderer), file_(std::move(file)), outline_(outline) {
  // Checked before TTF_Init, so this throw has no initialisation to give back.
  if (outline < 0 || outline > kMaxOutline)
    throw std::invalid_argument(fmt::format("outline {} with font '{}' is outside 0..{}", outline,
                                            file_.string(), kMaxOutline));
  if (TTF_Init() != 0)
    throw std::runtime_error(
        fmt::format("cannot start SDL_ttf for font '{}': {}", file_.string(), TTF_GetError()));
  // The destructor does not run for a constructor that throws, so the handler below has to balance
  // TTF_Init itself.
  try {
    // Read once, as every input is (a regular file of a bounded size); each size opens from it.
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileIfExists(file_, kMaxFileBytes);
    if (!bytes) throw LoadError(fmt::format("font '{}' not found", file_.string()));
    bytes_ = std::move(*bytes);
    Face(kProbeSize);  // a damaged file fails here rather than at the first label
  } catch (...) {
    TTF_Quit();
    throw;
  }
}

Font::~Font() {
  // Faces must be closed while SDL_ttf is still running, so TTF_Quit comes last. The bytes they
  // read from outlive this body, being a member.
  cache_.clear();
  glyphs_.clear();
  for (auto& [size, face] : faces_) TTF_CloseFont(face);
  TTF_Quit();
}

TTF_Font* Font::Face(int size) {
  if (size < 1 || size > kMaxSize)
    throw std::invalid_argument(fmt::format("text size {} with font '{}' is outside 1..{}", size,
                                            file_.string(), kMaxSize));
  if (auto it = faces_.find(size); it != faces_.end()) return it->second;
  // The stream only points into bytes_, which therefore must not change or move while a face is
  // open. The cast cannot overflow, since kMaxFileBytes is 32 MB.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 hands the stream to SDL_ttf, which closes it with the face, or at once when opening
  // fails.
  TTF_Font* face = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
  if (!face)
    throw LoadError(fmt::format("cannot open font '{}': {}", file_.string(), TTF_GetError()));
  // The outline keeps the advances and the line skip, so the rim lays out as the plain text does.
  if (outline_ > 0) TTF_SetFontOutline(face, outline_);
  faces_.emplace(size, face);
  return face;
}

int Font::LineHeight(int size) { return TTF_FontLineSkip(Face(size)); }

// The reference stays good for the font's life: map nodes do not move on insertion, and glyphs_ is
// cleared only in the destructor. Layout relies on this when it stores texture pointers.
const Font::Glyph& Font::GlyphOf(TTF_Font* face, int size, std::uint32_t codepoint) {
  const auto key = std::make_pair(size, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph glyph;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0)
    throw std::runtime_error(fmt::format("no glyph U+{:04X} at size {} in font '{}': {}", codepoint,
                                         size, file_.string(), TTF_GetError()));
  // Rendered alone, a glyph's surface starts at the pen, or where its ink starts left of it.
  glyph.left = std::min(0, minX);
  // With no surface the texture stays empty and the glyph is cached with its advance alone, so
  // Layout moves the pen and places nothing.
  if (SDL_Surface* surface =
          TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255})) {
    try {
      glyph.texture = Texture::FromSurface(
          renderer_, surface, fmt::format("glyph U+{:04X} at size {}", codepoint, size));
    } catch (...) {
      SDL_FreeSurface(surface);
      throw;
    }
    SDL_FreeSurface(surface);
  }
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

namespace {

// The next code point of UTF-8 text from `at`, moving past it; a malformed byte reads as U+FFFD.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at) {
  // Where char is signed, bytes from 0x80 up would be negative and fail the lead tests below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t extra = lead < 0x80           ? 0
                            : (lead >> 5) == 0x6  ? 1
                            : (lead >> 4) == 0xE  ? 2
                            : (lead >> 3) == 0x1E ? 3
                                                  : 4;  // not a lead byte
  // Only the one byte is passed over, so what follows a cut-off sequence is still read: 0xE2 then
  // 'A' gives U+FFFD, then 'A'.
  if (extra == 4 || at + extra >= text.size()) {
    ++at;
    return 0xFFFD;
  }
  // The mask drops the length bits of the lead. For 0xC3 0xA9, extra is 1, 0xC3 & 0x1F is 3, and
  // (3 << 6) | 0x29 is U+00E9.
  std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3Fu);
  }
  at += extra + 1;
  return cp;
}

}  // namespace

Font::GlyphRun Font::Layout(std::string_view text, int size, TextAlign align) {
  TTF_Font* face = Face(size);
  layout_.clear();
  lines_.clear();
  // The first line exists before any glyph, so lines_.back() is valid and an empty text measures 0
  // wide and one line high.
  lines_.emplace_back(0, 0);
  int pen = 0, y = 0;
  const int skip = TTF_FontLineSkip(face);
  for (std::size_t at = 0; at < text.size();) {
    const std::uint32_t cp = NextCodePoint(text, at);
    if (cp == '\n') {
      y += skip;
      pen = 0;
      lines_.emplace_back(layout_.size(), 0);
      continue;
    }
    const Glyph& glyph = GlyphOf(face, size, cp);
    if (glyph.texture.Handle()) layout_.push_back({&glyph.texture, pen + glyph.left, y});
    pen += glyph.advance;
    lines_.back().second = pen;
  }
  GlyphRun run;
  for (const auto& line : lines_) run.width = std::max(run.width, line.second);
  // The last line counts by font height, not line skip: three lines with a skip of 20 and a height
  // of 19 make 59.
  run.height = y + TTF_FontHeight(face);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const int room = run.width - lines_[i].second;
    // Lines are placed from x = 0 first because the widest is known only at the end. A line of 61
    // in a run of 100 has room 39, so it shifts 19 when centred and 39 when right-aligned.
    const int shift = align == TextAlign::Center ? room / 2 : align == TextAlign::Right ? room : 0;
    // A line's glyphs end where the next line's begin; a blank line has both equal and moves
    // nothing.
    const std::size_t end = i + 1 < lines_.size() ? lines_[i + 1].first : layout_.size();
    for (std::size_t g = lines_[i].first; g < end; ++g) layout_[g].x += shift;
  }
  run.glyphs = &layout_;
  return run;
}

const Texture* Font::Render(std::string_view text, int size, TextAlign align) {
  if (text.empty()) return nullptr;
  TTF_Font* face = Face(size);
  // The view key lets a cache hit compare text in place, without building a std::string.
  const KeyView key{size, align, text};
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUse = ++uses_;
    return &it->second.texture;
  }
  std::string owned(text);
  // Alignment is a setting of the face, which strings of this size share, so it is set before each
  // rendering.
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
  // Room is made only once the new texture exists, so a failed rendering costs no cached string.
  if (cache_.size() >= kMaxCachedStrings) EvictOldest();
  entry.lastUse = ++uses_;
  auto inserted = cache_.emplace(Key{size, align, std::move(owned)}, std::move(entry)).first;
  return &inserted->second.texture;
}

// A linear scan, run only when a new string meets a full cache. Each use takes a fresh number from
// uses_, so no two entries tie.
void Font::EvictOldest() {
  auto oldest = std::min_element(cache_.begin(), cache_.end(), [](const auto& a, const auto& b) {
    return a.second.lastUse < b.second.lastUse;
  });
  if (oldest != cache_.end()) cache_.erase(oldest);
}

}  // namespace engine
